#include "editor/editor_control.h"

#include "editor/editor_accessible.h"
#include "editor/html_lexer.h"

#include <Qsci/qscicommandset.h>

#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cstring>
#include <memory>

const QString EditorControl::BookmarkHint =
    QStringLiteral("To add a bookmark press CTRL+SHIFT and a number between 1-9\r\n\r\n"
                   "To go to a bookmark press CTRL and a number between 1-9");

namespace {

constexpr int BookmarkMargin = 1;

QFont editorFont()
{
    const QString preferred = QStringLiteral("MS Sans Serif");
    if (QFontDatabase::families().contains(preferred))
        return QFont(preferred, 8);
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (f.pointSizeF() < 10)
        f.setPointSizeF(10);
    return f;
}

// Word characters: every byte that is not a separator or a line break.
QByteArray wordChars()
{
    QByteArray chars;
    for (int c = 0x21; c < 0x100; ++c) {
        if (c == ',' || c == '.' || c == ':' || c == ';' || c == 0x7F)
            continue;
        chars.append(char(c));
    }
    return chars;
}

int bookmarkNumber(const QKeyEvent *e)
{
    const int key = e->key();
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return key - Qt::Key_0;
    // With Shift held, most layouts report the shifted symbol instead of the digit.
    static const int shifted[] = {Qt::Key_Exclam,    Qt::Key_At,       Qt::Key_NumberSign,
                                  Qt::Key_Dollar,    Qt::Key_Percent,  Qt::Key_AsciiCircum,
                                  Qt::Key_Ampersand, Qt::Key_Asterisk, Qt::Key_ParenLeft};
    for (int i = 0; i < 9; ++i)
        if (key == shifted[i])
            return i + 1;
    const quint32 vk = e->nativeVirtualKey();
    if (vk >= '1' && vk <= '9')
        return int(vk - '0');
    return 0;
}

} // namespace

// Scintilla caches the widths of short runs of one style in a two-way hashed
// table. Laying out a line of n bytes of tagged text measures about n / 4
// runs; while the table holds far fewer, every keystroke in that line
// measures most of them again. Grow the table with the longest line seen, to
// a ceiling that keeps its memory small (16 bytes an entry).
void EditorControl::fitPositionCache(qsizetype lineLength)
{
    constexpr unsigned long Ceiling = 1UL << 20;
    unsigned long wanted = m_positionCacheSize;
    while (wanted < Ceiling && qsizetype(wanted) < lineLength / 4)
        wanted *= 2;
    if (wanted != m_positionCacheSize) {
        m_positionCacheSize = wanted;
        SendScintilla(SCI_SETPOSITIONCACHE, wanted);
    }
}

EditorControl::EditorControl(QWidget *parent) : QsciScintilla(parent)
{
    // After the base class, so ours is asked before the component's factory.
    EditorAccessible::install();
    setObjectName(QStringLiteral("PlusMemo1"));
    m_lexer = new HtmlLexer(this);
    m_lexer->setBaseFont(editorFont());
    setUtf8(false);
    setLexer(m_lexer);
    // The component answers every update by working out the caret's column,
    // a scan of its whole line (a megabyte in a long one), for a signal that
    // nothing here listens to; its other duty, brace matching, is not used.
    disconnect(this, SIGNAL(SCN_UPDATEUI(int)), this, SLOT(handleUpdateUI(int)));
    applySettings();
    setAccessibleName(QStringLiteral("Editor"));
}

EditorControl::~EditorControl() = default;

void EditorControl::applySettings()
{
    setFont(editorFont());
    SendScintilla(SCI_SETCARETWIDTH, 2);
    SendScintilla(SCI_SETMARGINRIGHT, 2);
    setTabWidth(8);
    setIndentationsUseTabs(true);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    SendScintilla(SCI_SETWORDCHARS, 0UL, wordChars().constData());
    // Control characters (NUL among them) show as a blank.
    SendScintilla(SCI_SETCONTROLCHARSYMBOL, 32);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    // The component answers the notifications of done changes by counting
    // the characters before the change: a scan of the document per keystroke
    // and per styled run. Those stay off; textChanged() is raised when an
    // update reports new content, and directly by the program's own edits.
    // The notices of coming changes cost nothing and say where each one is.
    SendScintilla(SCI_SETMODEVENTMASK, long(SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE));
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int pos, int type, const char *, int length) {
                if (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE))
                    Q_EMIT aboutToChange(pos, length, (type & SC_MOD_BEFOREDELETE) != 0);
            });
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & SC_UPDATE_CONTENT) {
            const long line = SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS));
            fitPositionCache(SendScintilla(SCI_LINELENGTH, line));
            Q_EMIT textChanged();
        }
    });
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    // No annotations are used. Shown, the component lays a wrapped line out
    // again inside every change's notice to measure their height, before the
    // change is even styled, so the line is laid out twice per key.
    SendScintilla(SCI_ANNOTATIONSETVISIBLE, long(ANNOTATION_HIDDEN));
    // A jump far into a large page would otherwise style all the text before
    // it first: style a slice now, show the text, and colour the rest of the
    // way there in idle time.
    SendScintilla(SCI_SETIDLESTYLING, long(SC_IDLESTYLING_TOVISIBLE));
    // An edit lays its whole line out again, measuring each run of one style
    // unless its width is cached; the default cache holds 1024 runs, far
    // fewer than a long line has. The entries are small and filled on use;
    // a document with longer lines gets a larger cache (fitPositionCache).
    SendScintilla(SCI_SETPOSITIONCACHE, m_positionCacheSize);

    // Line-number margin off; margin 1 is the bookmark gutter.
    setMarginWidth(0, 0);
    setMarginType(BookmarkMargin, SymbolMargin);
    setMarginWidth(BookmarkMargin, 16);
    setMarginSensitivity(BookmarkMargin, false);
    setMarginMarkerMask(BookmarkMargin, 0x3FE);
    for (int n = 1; n <= 9; ++n) {
        SendScintilla(SCI_MARKERDEFINE, n, SC_MARK_CHARACTER + '0' + n);
        SendScintilla(SCI_MARKERSETFORE, n, QColor(Qt::white));
        SendScintilla(SCI_MARKERSETBACK, n, QColor(0x00, 0x40, 0x80));
    }
    setWordWrapOn(true);
    clearModified();
}

QByteArray EditorControl::bytes() const
{
    const long len = SendScintilla(SCI_GETLENGTH);
    const char *p = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    QByteArray out;
    out.reserve(len + (m_loading ? m_incoming.size() - m_incomingAt : 0));
    out.append(p, len);
    // A document still coming in: the rest follows what is already in.
    if (m_loading)
        out.append(m_incoming.constData() + m_incomingAt, m_incoming.size() - m_incomingAt);
    return out;
}

void EditorControl::setBytes(const QByteArray &data)
{
    setContent(data, DocumentText::survey(data));
}

void EditorControl::setUnicodeText(const QString &text)
{
    const QByteArray data = text.toUtf8();
    DocumentText::Survey survey = DocumentText::survey(data);
    survey.utf8 = true;
    survey.charset.clear();
    setContent(data, survey);
}

void EditorControl::prepareContent(const DocumentText::Survey &survey)
{
    if (m_reading) {
        m_reading = false;
        setReadOnly(m_readOnlyBeforeReading);
    }
    m_loading = false;
    m_incoming = QByteArray();
    m_incomingAt = 0;
    m_charset = survey.charset;
    m_utf8 = survey.utf8;
    m_eol = survey.eol;
    setUtf8(m_utf8);
    switch (m_eol) {
    case DocumentText::Eol::CrLf:
        setEolMode(EolWindows);
        break;
    case DocumentText::Eol::Lf:
        setEolMode(EolUnix);
        break;
    case DocumentText::Eol::Cr:
        setEolMode(EolMac);
        break;
    }
    const bool ro = isReadOnly();
    setReadOnly(false);
    SendScintilla(SCI_CLEARALL);
    setReadOnly(ro);
    SendScintilla(SCI_MARKERDELETEALL, -1);
    // Wrapping makes Scintilla measure every line of the inserted text at
    // once; insert unwrapped, and leave very large documents unwrapped, where
    // wrapping would lay out megabytes of text before the end can be shown.
    SendScintilla(SCI_SETWRAPMODE, long(SC_WRAP_NONE));
    fitPositionCache(survey.longestLine);
}

void EditorControl::setContent(const QByteArray &data, const DocumentText::Survey &survey)
{
    prepareContent(survey);
    const bool ro = isReadOnly();
    setReadOnly(false);
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(data.size()), data.constData());
    setWordWrapOn(m_wrap && data.size() <= WrapLimitBytes);
    setReadOnly(ro);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_GOTOPOS, 0);
    clearModified();
    Q_EMIT textChanged();
}

void EditorControl::beginReading()
{
    prepareContent({});
    m_readOnlyBeforeReading = isReadOnly();
    setReadOnly(true);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    clearModified();
    m_reading = true;
    m_loading = true;
}

void EditorControl::setBytesInPieces(const QByteArray &data)
{
    setBytesInPieces(data, DocumentText::survey(data));
}

void EditorControl::setBytesInPieces(const QByteArray &data, const DocumentText::Survey &survey)
{
    prepareContent(survey);
    // Decided now: wrapped, every piece would be laid out as it comes in.
    setWordWrapOn(m_wrap && data.size() <= WrapLimitBytes);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_GOTOPOS, 0);
    clearModified();
    m_incoming = data;
    m_loading = true;
    m_pieceBytes = 256 << 10;
    m_pieceClock.invalidate();
    QMetaObject::invokeMethod(this, &EditorControl::appendPiece, Qt::QueuedConnection);
}

void EditorControl::appendPiece()
{
    if (!m_loading)
        return;
    // Size the pieces by the time from one to the next, which includes
    // drawing what came in (laying out a long line costs far more than
    // storing it): the event loop gets a turn every few tens of ms.
    constexpr qint64 AimMs = 30;
    if (m_pieceClock.isValid()) {
        const qint64 took = m_pieceClock.elapsed();
        if (took > 2 * AimMs)
            m_pieceBytes = std::max<qsizetype>(m_pieceBytes / 2, 16 << 10);
        else if (took < AimMs / 2)
            m_pieceBytes = std::min<qsizetype>(m_pieceBytes * 2, 4 << 20);
    }
    m_pieceClock.start();
    const qsizetype n = std::min(m_pieceBytes, m_incoming.size() - m_incomingAt);
    const bool ro = isReadOnly();
    setReadOnly(false);
    // The file's own text is nothing to undo. Pieces only ever go after
    // everything already in, so an edit made meanwhile keeps its undo step:
    // the positions it recorded stay where they were.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(n),
                  m_incoming.constData() + m_incomingAt);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
    setReadOnly(ro);
    m_incomingAt += n;
    Q_EMIT loadProgress(m_incomingAt, m_incoming.size());
    if (m_incomingAt < m_incoming.size())
        QMetaObject::invokeMethod(this, &EditorControl::appendPiece, Qt::QueuedConnection);
    else
        endLoading();
}

void EditorControl::endLoading()
{
    m_loading = false;
    m_incoming = QByteArray();
    m_incomingAt = 0;
    Q_EMIT textChanged();
    Q_EMIT loaded();
}

void EditorControl::finishLoading()
{
    // Nothing to put in before the file has been read.
    if (m_reading)
        return;
    m_pieceBytes = m_incoming.size();
    m_pieceClock.invalidate();
    appendPiece();
}

void EditorControl::whenLoaded(QObject *context, std::function<void()> fn)
{
    if (!m_loading) {
        fn();
        return;
    }
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(this, &EditorControl::loaded, context, [once, fn = std::move(fn)] {
        QObject::disconnect(*once);
        fn();
    });
}

QByteArray EditorControl::encode(const QString &text) const
{
    return DocumentText::encodeForDocument(
        text, m_utf8, !m_utf8 && !m_charset.isEmpty() && !DocumentText::isLatin1Charset(m_charset));
}

QString EditorControl::encodingName() const
{
    if (m_utf8)
        return QStringLiteral("UTF-8");
    if (m_charset.isEmpty() || DocumentText::isLatin1Charset(m_charset))
        return QStringLiteral("Latin-1 (8-bit)");
    return QString::fromLatin1(m_charset.toUpper()) + QStringLiteral(" (8-bit)");
}

QString EditorControl::decode(const QByteArray &data) const
{
    return m_utf8 ? QString::fromUtf8(data) : QString::fromLatin1(data);
}

QString EditorControl::plainText() const
{
    return decode(bytes());
}

QStringList EditorControl::lines() const
{
    QStringList out;
    const int n = lineCount();
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        const long s = SendScintilla(SCI_POSITIONFROMLINE, i);
        const long e = SendScintilla(SCI_GETLINEENDPOSITION, i);
        const char *p =
            reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, s, e - s));
        out.append(decode(QByteArray(p, e - s)));
    }
    return out;
}

void EditorControl::insertAtCaret(const QString &given)
{
    const QString text = m_insertFilter ? m_insertFilter(given) : given;
    replaceSelectionBytes(DocumentText::convertEol(encode(DocumentText::crlfLines(text)), m_eol));
}

void EditorControl::setInsertFilter(std::function<QString(const QString &)> filter)
{
    m_insertFilter = std::move(filter);
}

void EditorControl::replaceSelectionBytes(const QByteArray &data)
{
    UndoGroup group(*this);
    // Through the target, which takes a length: replacing the selection
    // directly reads the text only up to its first NUL.
    SendScintilla(SCI_TARGETFROMSELECTION);
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(data.size()), data.constData());
    const long end = SendScintilla(SCI_GETTARGETEND);
    SendScintilla(SCI_SETEMPTYSELECTION, end);
    SendScintilla(SCI_SCROLLCARET);
    Q_EMIT textChanged();
}

bool EditorControl::outsideBasicPlane(const QString &text)
{
    // The component takes a typed text only when its first unit is
    // printable, which a surrogate (half of an emoji) is not.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate(); });
}

void EditorControl::typeText(const QByteArray &data)
{
    UndoGroup group(*this);
    // Typing over: the character after the caret goes, unless it ends a line.
    if (overwriteMode() && SendScintilla(SCI_GETSELECTIONEMPTY)) {
        const long pos = SendScintilla(SCI_GETCURRENTPOS);
        if (pos < SendScintilla(SCI_GETLINEENDPOSITION, SendScintilla(SCI_LINEFROMPOSITION, pos)))
            SendScintilla(SCI_SETSEL, pos, SendScintilla(SCI_POSITIONAFTER, pos));
    }
    replaceSelectionBytes(data);
}

bool EditorControl::needsOwnRule(const QString &text) const
{
    if (m_utf8)
        return false;
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0x7F; });
}

qsizetype EditorControl::charOffsetOf(qsizetype bytePos) const
{
    if (!m_utf8)
        return bytePos;
    const char *p = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    qsizetype n = 0;
    for (qsizetype i = 0; i < bytePos; ++i)
        n += (static_cast<unsigned char>(p[i]) & 0xC0) != 0x80;
    return n;
}

qsizetype EditorControl::bytePosOf(qsizetype charOffset) const
{
    if (!m_utf8)
        return charOffset;
    return SendScintilla(SCI_POSITIONRELATIVE, 0UL, long(charOffset));
}

qsizetype EditorControl::selStart() const
{
    return charOffsetOf(SendScintilla(SCI_GETSELECTIONSTART));
}

qsizetype EditorControl::selLength() const
{
    const long anchor = SendScintilla(SCI_GETANCHOR);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const qsizetype len =
        charOffsetOf(std::max(anchor, caret)) - charOffsetOf(std::min(anchor, caret));
    return caret < anchor ? -len : len;
}

void EditorControl::setSelection(qsizetype start, qsizetype length)
{
    const long a = long(bytePosOf(start));
    const long c = long(bytePosOf(start + length));
    SendScintilla(SCI_SETSEL, a, c);
}

QString EditorControl::selectedPlainText() const
{
    const long s = SendScintilla(SCI_GETSELECTIONSTART);
    const long e = SendScintilla(SCI_GETSELECTIONEND);
    const char *p = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, s, e - s));
    return decode(QByteArray(p, e - s));
}

QString EditorControl::wordAtCaret() const
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long s = SendScintilla(SCI_WORDSTARTPOSITION, pos, 1L);
    const long e = SendScintilla(SCI_WORDENDPOSITION, pos, 1L);
    if (e <= s)
        return {};
    const char *p = reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, s, e - s));
    return decode(QByteArray(p, e - s));
}

void EditorControl::deleteSelection()
{
    SendScintilla(SCI_CLEAR);
}

bool EditorControl::modifiedFlag() const
{
    return SendScintilla(SCI_GETMODIFY) != 0;
}

void EditorControl::clearModified()
{
    SendScintilla(SCI_SETSAVEPOINT);
}

int EditorControl::caretParagraph() const
{
    return int(SendScintilla(SCI_LINEFROMPOSITION, SendScintilla(SCI_GETCURRENTPOS)));
}

int EditorControl::caretDisplayLine() const
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, pos);
    const long first = SendScintilla(SCI_VISIBLEFROMDOCLINE, line);
    const long lineStart = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long h = std::max(1L, SendScintilla(SCI_TEXTHEIGHT, line));
    const long sub = (SendScintilla(SCI_POINTYFROMPOSITION, 0UL, pos) -
                      SendScintilla(SCI_POINTYFROMPOSITION, 0UL, lineStart)) /
                     h;
    return int(first + std::max(0L, sub));
}

int EditorControl::caretColumn() const
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long lineStart =
        SendScintilla(SCI_POSITIONFROMLINE, SendScintilla(SCI_LINEFROMPOSITION, pos));
    return int(charOffsetOf(pos) - charOffsetOf(lineStart));
}

qsizetype EditorControl::caretOffset() const
{
    return charOffsetOf(SendScintilla(SCI_GETCURRENTPOS));
}

qsizetype EditorControl::characterCount() const
{
    return charOffsetOf(SendScintilla(SCI_GETLENGTH));
}

int EditorControl::lineCount() const
{
    return int(SendScintilla(SCI_GETLINECOUNT));
}

void EditorControl::setWordWrapOn(bool on)
{
    m_wrap = on;
    setWrapMode(on ? WrapWord : WrapNone);
    // Unwrapped, the component would keep the layout of one line only, so
    // painting the lines around the caret's would throw the caret line's
    // away and an edit in a long line would lay all of it out again. Keep
    // the caret line's apart from those shown (wrapped, it keeps them all).
    if (!on)
        SendScintilla(SCI_SETLAYOUTCACHE, long(SC_CACHE_PAGE));
    SendScintilla(SCI_SETHSCROLLBAR, on ? 0L : 1L);
}

bool EditorControl::findText(const QString &text, bool down, bool wholeWord, bool matchCase)
{
    if (text.isEmpty())
        return false;
    const QByteArray needle = encode(text);
    int flags = 0;
    if (wholeWord)
        flags |= SCFIND_WHOLEWORD;
    if (matchCase)
        flags |= SCFIND_MATCHCASE;
    const long len = SendScintilla(SCI_GETLENGTH);
    const long from =
        down ? SendScintilla(SCI_GETSELECTIONEND) : SendScintilla(SCI_GETSELECTIONSTART);
    SendScintilla(SCI_SETSEARCHFLAGS, flags);
    SendScintilla(SCI_SETTARGETSTART, from);
    SendScintilla(SCI_SETTARGETEND, down ? len : 0L);
    const long found = SendScintilla(SCI_SEARCHINTARGET, static_cast<unsigned long>(needle.size()),
                                     needle.constData());
    if (found < 0)
        return false;
    const long end = SendScintilla(SCI_GETTARGETEND);
    SendScintilla(SCI_SETSEL, found, end);
    SendScintilla(SCI_SCROLLCARET);
    return true;
}

void EditorControl::releaseKeys(const QList<QKeySequence> &keys)
{
    for (const QKeySequence &seq : keys) {
        if (seq.isEmpty())
            continue;
        const int key = seq[0].toCombined();
        for (QsciCommand *cmd : standardCommands()->commands()) {
            if (cmd->key() == key)
                cmd->setKey(0);
            if (cmd->alternateKey() == key)
                cmd->setAlternateKey(0);
        }
    }
}

void EditorControl::setBookmark(int number)
{
    if (number < 1 || number > 9)
        return;
    SendScintilla(SCI_MARKERDELETEALL, number);
    SendScintilla(SCI_MARKERADD, caretParagraph(), number);
}

bool EditorControl::gotoBookmark(int number)
{
    if (number < 1 || number > 9)
        return false;
    const long line = SendScintilla(SCI_MARKERNEXT, 0L, long(1 << number));
    if (line < 0)
        return false;
    SendScintilla(SCI_GOTOLINE, line);
    return true;
}

QVariant EditorControl::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The component answers these with the whole paragraph around the caret,
    // found by scanning for blank lines: in a large page without blank lines
    // that is the whole document, on every keystroke. The caret line is what
    // input methods need.
    switch (query) {
    case Qt::ImSurroundingText:
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
    case Qt::ImTextBeforeCursor:
    case Qt::ImTextAfterCursor: {
        const long pos = SendScintilla(SCI_GETCURRENTPOS);
        const long line = SendScintilla(SCI_LINEFROMPOSITION, pos);
        const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
        const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
        const char *p =
            reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, start, end - start));
        const QString text = decode(QByteArray(p, end - start));
        const qsizetype cursor = decode(QByteArray(p, pos - start)).size();
        if (query == Qt::ImSurroundingText)
            return text;
        if (query == Qt::ImTextBeforeCursor)
            return text.left(cursor);
        if (query == Qt::ImTextAfterCursor)
            return text.mid(cursor);
        if (query == Qt::ImAnchorPosition) {
            const long anchor = std::clamp(SendScintilla(SCI_GETANCHOR), start, end);
            return int(decode(QByteArray(p, anchor - start)).size());
        }
        return int(cursor);
    }
    default:
        return QsciScintilla::inputMethodQuery(query);
    }
}

void EditorControl::keyPressEvent(QKeyEvent *e)
{
    const QString typed = e->text();
    if ((needsOwnRule(typed) || outsideBasicPlane(typed)) &&
        std::none_of(typed.cbegin(), typed.cend(),
                     [](QChar c) { return c.category() == QChar::Other_Control; })) {
        typeText(encode(typed));
        e->accept();
        return;
    }
    if (e->modifiers() & Qt::ControlModifier) {
        if (const int n = bookmarkNumber(e)) {
            if (e->modifiers() & Qt::ShiftModifier)
                setBookmark(n);
            else
                gotoBookmark(n);
            e->accept();
            return;
        }
    }
    QsciScintilla::keyPressEvent(e);
}

void EditorControl::inputMethodEvent(QInputMethodEvent *e)
{
    if (!needsOwnRule(e->commitString())) {
        QsciScintilla::inputMethodEvent(e);
        return;
    }
    // Let the component finish the composition without the committed text,
    // then insert that text by the document's rule.
    QInputMethodEvent rest(e->preeditString(), e->attributes());
    rest.setCommitString(QString(), e->replacementStart(), e->replacementLength());
    QsciScintilla::inputMethodEvent(&rest);
    replaceSelectionBytes(encode(e->commitString()));
    e->accept();
}

QByteArray EditorControl::fromMimeData(const QMimeData *source, bool &rectangular) const
{
    const QByteArray bytes = QsciScintilla::fromMimeData(source, rectangular);
    if (m_utf8)
        return bytes;
    // Pasted and dropped text; the component converts its line breaks.
    return encode(source->text());
}

QMimeData *EditorControl::toMimeData(const QByteArray &text, bool rectangular) const
{
    QMimeData *mime = QsciScintilla::toMimeData(text, rectangular);
    // Copied text leaves as the characters the document shows.
    mime->setText(decode(text));
    return mime;
}

void EditorControl::mouseReleaseEvent(QMouseEvent *e)
{
    QsciScintilla::mouseReleaseEvent(e);
    Q_EMIT clicked();
}

bool EditorControl::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *he = static_cast<QHelpEvent *>(e);
        const QPoint vp = viewport()->mapFrom(this, he->pos());
        if (vp.x() >= 0 && vp.x() < marginWidth(BookmarkMargin)) {
            QString hint = BookmarkHint;
            hint.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            QToolTip::showText(he->globalPos(), hint, this);
            return true;
        }
    }
    return QsciScintilla::event(e);
}

void EditorControl::paintEvent(QPaintEvent *e)
{
    QsciScintilla::paintEvent(e);
    // The end of the text is marked by a grey dash-dot line under the last line.
    // Only look for it when the last line is on screen: asking Scintilla where
    // the end is would otherwise lay out (and style) the whole document.
    const int lastLine = lineCount() - 1;
    const long lastShown =
        SendScintilla(SCI_DOCLINEFROMVISIBLE,
                      SendScintilla(SCI_GETFIRSTVISIBLELINE) + SendScintilla(SCI_LINESONSCREEN));
    if (lastShown < lastLine)
        return;
    const long len = SendScintilla(SCI_GETLENGTH);
    const long y =
        SendScintilla(SCI_POINTYFROMPOSITION, 0UL, len) + SendScintilla(SCI_TEXTHEIGHT, lastLine);
    if (y < 0 || y > viewport()->height())
        return;
    QPainter p(viewport());
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashDotLine));
    const int x0 = marginWidth(BookmarkMargin);
    p.drawLine(x0, int(y), viewport()->width(), int(y));
}
