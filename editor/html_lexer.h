#pragma once

#include <Qsci/qscilexercustom.h>

// Applies the HTML highlighting scheme through Scintilla's lazy styling: only
// the range Scintilla asks for is styled, starting at the line before it with
// the span state stored in the line state, so an edit restyles from its own
// line to the end of the visible text and never the whole document.
class HtmlLexer : public QsciLexerCustom
{
    Q_OBJECT
public:
    explicit HtmlLexer(QObject *parent = nullptr);

    const char *language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    QColor defaultPaper(int style) const override;

    void setBaseFont(const QFont &font);

private:
    QFont m_font;
};
