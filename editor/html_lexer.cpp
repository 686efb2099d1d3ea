#include "editor/html_lexer.h"

#include "editor/html_styler.h"

#include <Qsci/qsciscintilla.h>

#include <cstring>

HtmlLexer::HtmlLexer(QObject *parent) : QsciLexerCustom(parent) {}

const char *HtmlLexer::language() const
{
    return "HTML";
}

QString HtmlLexer::description(int style) const
{
    static const char *const names[] = {"Default", "Angle", "Quoted", "Comment", "Line comment",
                                        "Content", "Style", "Div",    "Script",  "Braces"};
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

void HtmlLexer::setEditor(QsciScintilla *editor)
{
    disconnect(m_modified);
    m_restyler.clear();
    QsciLexerCustom::setEditor(editor);
    if (editor)
        m_modified = connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
                             [this](int pos, int type, const char *text, int length) {
                                 aboutToModify(pos, type, text, length);
                             });
}

void HtmlLexer::aboutToModify(int pos, int type, const char *text, int length)
{
    if (!(type & (QsciScintilla::SC_MOD_BEFOREINSERT | QsciScintilla::SC_MOD_BEFOREDELETE)) ||
        length <= 0)
        return;
    if (type & QsciScintilla::SC_MOD_BEFOREDELETE)
        text = reinterpret_cast<const char *>(
            editor()->SendScintilla(QsciScintilla::SCI_GETRANGEPOINTER, pos, long(length)));
    const long docLength = editor()->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    const auto byteAt = [&](long at) {
        return at >= 0 && at < docLength
                   ? char(editor()->SendScintilla(QsciScintilla::SCI_GETCHARAT, at))
                   : char(0);
    };
    // Every change is told, or the places kept for restyling would stand
    // where the text no longer is. An insertion whose text is not given (the
    // system's component, when the build falls back on it) counts as one
    // that adds a line break: that only restyles further.
    if (type & QsciScintilla::SC_MOD_BEFOREINSERT)
        m_restyler.inserting(pos, length,
                             !text || HtmlStyler::changesLineBreaks(byteAt(pos - 1), text, length,
                                                                    byteAt(pos)));
    else if (text)
        m_restyler.removing(
            pos, length,
            HtmlStyler::changesLineBreaks(byteAt(pos - 1), text, length, byteAt(pos + length)));
}

void HtmlLexer::styleText(int start, int end)
{
    QsciScintilla *ed = editor();
    if (!ed || end <= start)
        return;
    const long line = ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start);
    const long lineStart = ed->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    const int lineState =
        line > 0 ? int(ed->SendScintilla(QsciScintilla::SCI_GETLINESTATE, line - 1)) - 1
                 : HtmlStyler::NoSpan;
    const HtmlStyler::RestartPoint from = m_restyler.startFor(
        lineStart, lineState, ed->SendScintilla(QsciScintilla::SCI_GETENDSTYLED));
    const char *text = reinterpret_cast<const char *>(ed->SendScintilla(
        QsciScintilla::SCI_GETRANGEPOINTER, long(from.offset), end - from.offset));
    if (!text)
        return;
    const HtmlStyler::Result r =
        m_restyler.style(text, from, end, end >= ed->SendScintilla(QsciScintilla::SCI_GETLENGTH));

    startStyling(int(from.offset));
    // One call for the whole range: a call per run of one style would cost
    // more than the styling itself.
    ed->SendScintilla(QsciScintilla::SCI_SETSTYLINGEX, static_cast<unsigned long>(r.styles.size()),
                      reinterpret_cast<const char *>(r.styles.data()));
    // Stopped early: the rest keeps the styles it has, as styled.
    if (r.stoppedAt >= 0)
        startStyling(end);
    const long firstLine =
        ed->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, long(from.offset));
    for (size_t k = 0; k < r.lineEndStates.size(); ++k)
        ed->SendScintilla(QsciScintilla::SCI_SETLINESTATE, firstLine + long(k),
                          long(r.lineEndStates[k] + 1));
}
