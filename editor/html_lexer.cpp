#include "editor/html_lexer.h"

#include "editor/html_styler.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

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
    // Text changed at the end of the styled part (Scintilla moves it back to
    // every edit) and the span state at a point depends on the bytes a few
    // places after it, where a closing tag may begin: points that close to
    // the change or beyond it no longer hold.
    constexpr long Lookahead = 16;
    const long styledTo = ed->SendScintilla(QsciScintilla::SCI_GETENDSTYLED);
    while (!m_restartPoints.empty() &&
           m_restartPoints.back().offset + Lookahead > std::min<long>(styledTo, end))
        m_restartPoints.pop_back();

    long line = ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start);
    long from = ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    int state = line > 0 ? int(ed->SendScintilla(QsciScintilla::SCI_GETLINESTATE, line - 1)) - 1
                         : HtmlStyler::NoSpan;
    if (!m_restartPoints.empty() && m_restartPoints.back().offset > from) {
        from = long(m_restartPoints.back().offset);
        state = m_restartPoints.back().state;
        line = ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, from);
    }
    const long length = end - from;
    const char *text = reinterpret_cast<const char *>(
        ed->SendScintilla(QsciScintilla::SCI_GETRANGEPOINTER, from, length));
    if (!text)
        return;
    // Restart points are only worth keeping inside long lines, but finding
    // them everywhere costs one comparison per byte.
    constexpr qsizetype RestartEvery = 4096;
    const HtmlStyler::Result r = HtmlStyler::style(text, length, state, RestartEvery);

    startStyling(int(from));
    // One call for the whole range: a call per run of one style would cost
    // more than the styling itself.
    ed->SendScintilla(QsciScintilla::SCI_SETSTYLINGEX, static_cast<unsigned long>(length),
                      reinterpret_cast<const char *>(r.styles.data()));
    for (size_t k = 0; k < r.lineEndStates.size(); ++k)
        ed->SendScintilla(QsciScintilla::SCI_SETLINESTATE, line + long(k),
                          long(r.lineEndStates[k] + 1));
    for (const HtmlStyler::RestartPoint &p : r.restartPoints)
        m_restartPoints.push_back({p.offset + from, p.state});
}
