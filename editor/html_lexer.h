#pragma once

#include "editor/html_styler.h"

#include <Qsci/qscilexercustom.h>

#include <vector>

// Applies the HTML highlighting scheme through Scintilla's lazy styling: only
// the range Scintilla asks for is styled, starting at the line before it with
// the span state stored in the line state, so an edit restyles from its own
// line to the end of the visible text and never the whole document. Inside a
// long line styling starts again from the last restart point before the edit
// instead of the line's start.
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
    // Document positions, ascending; all of them lie before the first byte
    // changed since they were found, because Scintilla asks for styling from
    // (the line of) the first changed byte onwards.
    std::vector<HtmlStyler::RestartPoint> m_restartPoints;
};
