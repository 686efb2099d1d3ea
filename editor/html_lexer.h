#pragma once

#include "editor/html_styler.h"

#include <Qsci/qscilexercustom.h>

// Applies the HTML highlighting scheme through Scintilla's lazy styling: only
// the range Scintilla asks for is styled, starting at the line before it with
// the span state stored in the line state, so an edit restyles from its own
// line to the end of the visible text and never the whole document. Inside a
// long line styling starts again from the last restart point before the edit
// instead of the line's start, and stops at the first point past it where the
// scan is back in step with the last styling.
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
    void setEditor(QsciScintilla *editor) override;

private:
    // The notices of coming changes (the editor asks for them).
    void aboutToModify(int pos, int type, const char *text, int length);

    QFont m_font;
    HtmlStyler::Restyler m_restyler;
    QMetaObject::Connection m_modified;
};
