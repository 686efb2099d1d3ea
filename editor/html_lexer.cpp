#include "editor/html_lexer.h"

#include "editor/html_styler.h"

#include <Qsci/qsciscintilla.h>

HtmlLexer::HtmlLexer(QObject *parent) : QsciLexerCustom(parent) {}

const char *HtmlLexer::language() const
{
    return "HTML";
}

QString HtmlLexer::description(int style) const
{
    static const char *const names[] = {"Default", "Angle", "Quoted", "Comment", "Line comment",
                                        "Content", "Style", "Div", "Script", "Braces"};
    if (style >= 0 && style < HtmlStyler::StyleCount)
        return QString::fromLatin1(names[style]);
    return {};
}

QColor HtmlLexer::defaultColor(int style) const
{
    if (style < 0 || style >= HtmlStyler::StyleCount)
        return QsciLexerCustom::defaultColor(style);
    return QColor::fromRgb(HtmlStyler::appearance(HtmlStyler::Style(style)).rgb);
}

QFont HtmlLexer::defaultFont(int style) const
{
    QFont f = m_font;
    if (style >= 0 && style < HtmlStyler::StyleCount)
        f.setBold(HtmlStyler::appearance(HtmlStyler::Style(style)).bold);
    return f;
}

QColor HtmlLexer::defaultPaper(int) const
{
    return Qt::white;
}

void HtmlLexer::setBaseFont(const QFont &font)
{
    m_font = font;
    for (int s = 0; s < HtmlStyler::StyleCount; ++s)
        setFont(defaultFont(s), s);
}

void HtmlLexer::styleText(int start, int end)
{
    QsciScintilla *ed = editor();
    if (!ed || end <= start)
        return;
    const long line = ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start);
    const long lineStart = ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    const int state =
        line > 0 ? int(ed->SendScintilla(QsciScintilla::SCI_GETLINESTATE, line - 1)) - 1
                 : HtmlStyler::NoSpan;
    const long length = end - lineStart;
    const char *text = reinterpret_cast<const char *>(
        ed->SendScintilla(QsciScintilla::SCI_GETRANGEPOINTER, lineStart, length));
    if (!text)
        return;
    const HtmlStyler::Result r = HtmlStyler::style(text, length, state);

    startStyling(int(lineStart));
    size_t runStart = 0;
    for (size_t i = 1; i <= r.styles.size(); ++i) {
        if (i == r.styles.size() || r.styles[i] != r.styles[runStart]) {
            setStyling(int(i - runStart), r.styles[runStart]);
            runStart = i;
        }
    }
    for (size_t k = 0; k < r.lineEndStates.size(); ++k)
        ed->SendScintilla(QsciScintilla::SCI_SETLINESTATE, line + long(k),
                          long(r.lineEndStates[k] + 1));
}
