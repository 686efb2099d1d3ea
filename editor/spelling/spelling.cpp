#include "editor/spelling/spelling.h"

#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "editor/spelling/spell_dictionary.h"
#include "shell/settings_keys.h"
#include "shell/settings_store.h"

#include <QActionGroup>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMenu>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {

// Lines longer than this are checked in parts: on screen only the part shown,
// in idle time a part per slice.
constexpr qsizetype LongLine = 32768;
constexpr qsizetype LongPart = 4096;
// How long one idle slice may run, so typing never waits on it.
constexpr qint64 SliceNs = 500000;
// Bytes of line states worked out per slice at most.
constexpr qsizetype RestateBudget = 64 * 1024;
constexpr qsizetype VisibleRestateBudget = 256 * 1024;
// The page's language is read from its first bytes.
constexpr long LanguageHead = 8192;

QList<QPointer<SpellChecking>> &instances()
{
    static QList<QPointer<SpellChecking>> list;
    return list;
}

void notifyAll(const std::function<void(SpellChecking *)> &f)
{
    const auto list = instances();
    for (const QPointer<SpellChecking> &p : list)
        if (p)
            f(p);
}

bool asYouType()
{
    return SettingsStore::frameStore().readBool(
        QString::fromLatin1(SettingKeys::SpellAsYouType.name), true);
}

QString defaultLanguage()
{
    const QString v =
        SettingsStore::frameStore().read(QString::fromLatin1(SettingKeys::SpellDictionary.name));
    return v == SettingsStore::ErrorValue ? QString() : v;
}

long send(EditorControl *e, unsigned int msg, unsigned long w = 0, long l = 0)
{
    return e->SendScintilla(msg, w, l);
}

bool isSpaceByte(char c)
{
    return c == ' ' || c == '\t' || c == '<' || c == '>';
}

// Bytes that never change how the text after them is read (letters, digits,
// blanks, the bytes of non-ASCII characters).
bool plainBytes(const char *p, long length)
{
    for (long i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (!(c >= 0x80 || c == ' ' || c == '\t' || (c >= '0' && c <= '9') ||
              ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')))
            return false;
    }
    return true;
}

} // namespace

void installSpelling(TEditForm *form)
{
    new SpellChecking(form);
}

SpellChecking *SpellChecking::of(TEditForm *form)
{
    return form->findChild<SpellChecking *>(QString(), Qt::FindDirectChildrenOnly);
}

SpellChecking::SpellChecking(TEditForm *form)
    : QObject(form), m_form(form), m_editor(form->editor()), m_timer(new QTimer(this))
{
    instances().append(this);
    m_indicator = m_editor->indicatorDefine(QsciScintilla::SquiggleLowIndicator);
    m_editor->setIndicatorForegroundColor(QColor(0xD0, 0x00, 0x00), m_indicator);
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &SpellChecking::runSlice);

    const int lines = int(send(m_editor, QsciScintilla::SCI_GETLINECOUNT));
    m_state.assign(size_t(std::max(lines, 1)), SpellText::TextState);
    m_checked.assign(m_state.size(), 0);
    m_hash.assign(m_state.size(), 0);

    // Every change is placed by the editor's notice before it (its line) and
    // by the line count once it is done, whether typed, undone, inserted by
    // the program or made by replace-all far from the caret; the lines on
    // screen are verified by their content besides.
    connect(m_editor, &EditorControl::aboutToChange, this, &SpellChecking::changeComing);
    connect(m_editor, &QsciScintilla::textChanged, this, &SpellChecking::contentChanged);
    connect(m_editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated &
            (QsciScintillaBase::SC_UPDATE_V_SCROLL | QsciScintillaBase::SC_UPDATE_H_SCROLL)) {
            m_visibleDue = true;
            schedule();
        }
    });
    m_editor->viewport()->installEventFilter(this);
    connect(form, &TEditForm::aboutToShowContextMenu, this, [this](QMenu *menu) {
        // A right-click reaches the editor through its viewport, in whose
        // coordinates the position is.
        const QPoint at = m_form->contextMenuPosition();
        fillContextMenu(menu, m_editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINTCLOSE,
                                                      at.x(), at.y()));
    });
    if (QMenu *menu = form->menuPlaceholder(QStringLiteral("Spelling")))
        connect(menu, &QMenu::aboutToShow, this, &SpellChecking::fillSpellingMenu);
    settingsChanged();
}

QString SpellChecking::language() const
{
    return m_dict ? m_dict->tag() : QString();
}

bool SpellChecking::isIdle() const
{
    return !m_timer->isActive() && m_cursor >= int(m_checked.size());
}

bool SpellChecking::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::Resize || e->type() == QEvent::Show) {
        m_visibleDue = true;
        schedule();
    }
    return QObject::eventFilter(watched, e);
}

void SpellChecking::settingsChanged()
{
    m_languageDue = true;
    schedule();
}

void SpellChecking::chooseDictionary()
{
    SpellBroker &warming = SpellBroker::shared();
    if (asYouType() && !warming.isWarm()) {
        // The first window starts the dictionaries on a thread of their own
        // and every window comes back here when they are ready.
        static bool started = false;
        if (!started) {
            started = true;
            QThread *thread = QThread::create(
                [&warming, language = defaultLanguage()] { warming.warmUp(language); });
            connect(thread, &QThread::finished, thread, &QObject::deleteLater);
            connect(thread, &QThread::finished, qApp,
                    [] { notifyAll([](SpellChecking *c) { c->settingsChanged(); }); });
            thread->start(QThread::LowPriority);
        }
        return;
    }
    m_languageDue = false;
    SpellDictionary *dict = nullptr;
    SpellBroker &broker = SpellBroker::shared();
    if (asYouType()) {
        const long head =
            std::min<long>(send(m_editor, QsciScintilla::SCI_GETLENGTH), LanguageHead);
        const char *p = reinterpret_cast<const char *>(
            send(m_editor, QsciScintilla::SCI_GETRANGEPOINTER, 0, head));
        QString tag = broker.match(SpellText::pageLanguage(QByteArray(p, head)));
        if (tag.isEmpty())
            tag = broker.match(defaultLanguage());
        if (tag.isEmpty()) {
            const QStringList all = broker.languages();
            tag = all.contains(QStringLiteral("en_US")) ? QStringLiteral("en_US") : all.value(0);
        }
        // A dictionary that fails to load leaves the page unmarked; the menu
        // that chose it says why.
        if (!tag.isEmpty())
            dict = broker.dictionary(tag);
    }
    if (dict == m_dict)
        return;
    m_dict = dict;
    restartAll();
}

void SpellChecking::restartAll()
{
    m_place.line = -1;
    send(m_editor, QsciScintilla::SCI_SETINDICATORCURRENT, m_indicator);
    send(m_editor, QsciScintilla::SCI_INDICATORCLEARRANGE, 0,
         send(m_editor, QsciScintilla::SCI_GETLENGTH));
    std::fill(m_checked.begin(), m_checked.end(), 0);
    m_cursor = 0;
    m_longOffset = 0;
    m_visibleDue = true;
    schedule();
}

void SpellChecking::changeComing(qsizetype bytePos, qsizetype length, bool removing)
{
    // The change before this one is done by now.
    settleChange();
    m_coming.line = int(send(m_editor, QsciScintilla::SCI_LINEFROMPOSITION, long(bytePos)));
    m_coming.linesBefore = int(send(m_editor, QsciScintilla::SCI_GETLINECOUNT));
    m_coming.bytePos = long(bytePos);
    m_coming.length = long(length);
    m_coming.removing = removing;
    // What is removed can be read only now.
    m_coming.plain =
        removing && length <= 256 &&
        plainBytes(reinterpret_cast<const char *>(send(m_editor, QsciScintilla::SCI_GETRANGEPOINTER,
                                                       long(bytePos), long(length))),
                   long(length));
}

void SpellChecking::settleChange()
{
    if (m_coming.line < 0)
        return;
    const Coming c = m_coming;
    m_coming.line = -1;
    const long inserted = c.removing ? 0 : c.length;
    const bool plain =
        c.removing ? c.plain
                   : inserted <= 256 && plainBytes(reinterpret_cast<const char *>(send(
                                                       m_editor, QsciScintilla::SCI_GETRANGEPOINTER,
                                                       c.bytePos, inserted)),
                                                   inserted);
    placeChange(c.line, int(send(m_editor, QsciScintilla::SCI_GETLINECOUNT)) - c.linesBefore,
                c.bytePos, inserted, c.removing ? c.length : 0, plain);
}

// Letters, digits or blanks typed or removed in the text (not in a tag) of a
// long line whose marks are all set leave the rest of the line as it was
// read: only the words they touch are checked again.
bool SpellChecking::recheckWords(int line, long bytePos, long inserted, long removed)
{
    if (m_place.line != line || !m_checked[size_t(line)] || line >= m_validUpTo ||
        m_state[size_t(line)] != m_place.lineState)
        return false;
    const long lineStart = send(m_editor, QsciScintilla::SCI_POSITIONFROMLINE, line);
    const long length = send(m_editor, QsciScintilla::SCI_GETLINEENDPOSITION, line) - lineStart;
    const qsizetype at = bytePos - lineStart;
    if (length <= LongLine || at + inserted > length)
        return false;
    // A change before the place the scan can start again at: what it
    // changed lies wholly before that place (which follows a ">", never
    // plain), so the place keeps its state and moves with the text.
    const bool beforePlace = at < m_place.offset;
    if (beforePlace && at + removed > m_place.offset)
        return false;
    const char *p = reinterpret_cast<const char *>(
        send(m_editor, QsciScintilla::SCI_GETRANGEPOINTER, lineStart, length));
    // After a "<" a letter would start a tag.
    if (at > 0 && p[at - 1] == '<')
        return false;
    const qsizetype scanFrom = beforePlace ? 0 : m_place.offset;
    const SpellText::State scanState = beforePlace ? m_place.lineState : m_place.state;
    if (SpellText::scan(p + scanFrom, at - scanFrom, scanState, nullptr) != SpellText::TextState)
        return false;
    if (beforePlace)
        m_place.offset += inserted - removed;
    qsizetype from = at;
    while (from > 0 && !isSpaceByte(p[from - 1]) && at - from < 256)
        --from;
    qsizetype to = at + inserted;
    while (to < length && !isSpaceByte(p[to]) && to - at - inserted < 256)
        ++to;
    checkRange(line, from, to);
    return true;
}

void SpellChecking::placeChange(int line, int added, long bytePos, long inserted, long removed,
                                bool plain)
{
    if (line >= int(m_state.size())) {
        // Never expected: the next slice starts over.
        return;
    }
    if (added == 0 && plain && m_dict && recheckWords(line, bytePos, inserted, removed))
        return;
    const long lineStart = send(m_editor, QsciScintilla::SCI_POSITIONFROMLINE, line);
    // The place to start again inside a long line holds while the change
    // lies after it in the same line (a margin covers the word it touches).
    if (m_place.line >= line &&
        (added != 0 || m_place.line != line || m_place.offset > bytePos - lineStart - 256))
        m_place.line = -1;
    const int cursorBefore = m_cursor;
    const qsizetype offsetBefore = m_longOffset;
    // The page's language is read again only when its head changed.
    const bool languageDue = m_languageDue;
    linesChanged(line, added);
    m_languageDue = languageDue || bytePos < LanguageHead;
    // A change in a long line: the idle pass goes on from the change, not
    // from the line's start (the marks before it stay where they were).
    const long length = send(m_editor, QsciScintilla::SCI_GETLINEENDPOSITION, line) - lineStart;
    if (added == 0 && length > LongLine && cursorBefore >= line) {
        const char *p = reinterpret_cast<const char *>(
            send(m_editor, QsciScintilla::SCI_GETRANGEPOINTER, lineStart, length));
        qsizetype from = std::clamp<qsizetype>(bytePos - lineStart - 256, 0, length);
        for (int k = 0; from > 0 && !isSpaceByte(p[from - 1]) && k < 64; ++k)
            --from;
        m_cursor = line;
        m_longOffset = cursorBefore == line ? std::min(offsetBefore, from) : from;
    }
}

void SpellChecking::contentChanged()
{
    // Also raised for new styles and marks, which change no text: only a
    // change announced before is placed.
    settleChange();
}

void SpellChecking::linesChanged(int line, int linesAdded)
{
    const auto at = [](int l) { return std::ptrdiff_t(l); };
    if (linesAdded > 0) {
        m_state.insert(m_state.begin() + at(line + 1), size_t(linesAdded), SpellText::TextState);
        m_checked.insert(m_checked.begin() + at(line + 1), size_t(linesAdded), 0);
        m_hash.insert(m_hash.begin() + at(line + 1), size_t(linesAdded), 0);
    } else if (linesAdded < 0) {
        const int last = std::min(int(m_state.size()), line + 1 - linesAdded);
        m_state.erase(m_state.begin() + at(line + 1), m_state.begin() + at(last));
        m_checked.erase(m_checked.begin() + at(line + 1), m_checked.begin() + at(last));
        m_hash.erase(m_hash.begin() + at(line + 1), m_hash.begin() + at(last));
    }
    const int changedTo = line + std::max(linesAdded, 0);
    for (int l = line; l <= changedTo && l < int(m_checked.size()); ++l)
        m_checked[size_t(l)] = 0;
    if (m_editEnd > line)
        m_editEnd = std::max(line, m_editEnd + linesAdded);
    m_editEnd = std::max(m_editEnd, changedTo);
    if (m_staleUpTo > line)
        m_staleUpTo = std::max(line + 1, m_staleUpTo + linesAdded);
    if (m_validUpTo > line + 1) {
        m_staleUpTo = std::max(m_staleUpTo, std::max(line + 1, m_validUpTo + linesAdded));
        m_validUpTo = line + 1;
    }
    m_staleUpTo = std::min(m_staleUpTo, int(m_state.size()));
    if (m_cursor > line) {
        m_cursor = line;
        m_longOffset = 0;
    }
    if (send(m_editor, QsciScintilla::SCI_POSITIONFROMLINE, line) < LanguageHead)
        m_languageDue = true;
    m_visibleDue = true;
    schedule();
}

void SpellChecking::schedule()
{
    if (!m_timer->isActive())
        m_timer->start();
}

bool SpellChecking::restate(int upTo, qsizetype budget)
{
    upTo = std::min(upTo, int(m_state.size()));
    while (m_validUpTo < upTo) {
        const int k = m_validUpTo;
        const long start = send(m_editor, QsciScintilla::SCI_POSITIONFROMLINE, k - 1);
        const long end = send(m_editor, QsciScintilla::SCI_POSITIONFROMLINE, k);
        if (budget <= 0)
            return false;
        budget -= end - start;
        const char *p = reinterpret_cast<const char *>(
            send(m_editor, QsciScintilla::SCI_GETRANGEPOINTER, start, end - start));
        const SpellText::State s = SpellText::scan(p, end - start, m_state[size_t(k - 1)], nullptr);
        if (k < m_staleUpTo && k > m_editEnd && s == m_state[size_t(k)]) {
            // From here on every line starts as it did before the edit.
            m_validUpTo = m_staleUpTo;
            m_staleUpTo = 0;
            m_editEnd = -1;
            continue;
        }
        if (s != m_state[size_t(k)]) {
            m_state[size_t(k)] = s;
            m_checked[size_t(k)] = 0;
            if (m_cursor > k) {
                m_cursor = k;
                m_longOffset = 0;
            }
        }
        m_validUpTo = k + 1;
    }
    if (m_validUpTo >= int(m_state.size())) {
        m_staleUpTo = 0;
        m_editEnd = -1;
    }
    return true;
}

size_t SpellChecking::lineHash(long start, long length) const
{
    const char *p = reinterpret_cast<const char *>(
        send(m_editor, QsciScintilla::SCI_GETRANGEPOINTER, start, length));
    return qHashBits(p, size_t(length));
}

void SpellChecking::checkRange(int line, qsizetype from, qsizetype to)
{
    const long start = send(m_editor, QsciScintilla::SCI_POSITIONFROMLINE, line);
    const long length = send(m_editor, QsciScintilla::SCI_GETLINEENDPOSITION, line) - start;
    to = std::min<qsizetype>(to, length);
    if (to <= from)
        return;
    const char *p = reinterpret_cast<const char *>(
        send(m_editor, QsciScintilla::SCI_GETRANGEPOINTER, start, length));
    m_ranges.clear();
    // The scan reads only up to the end of the part. In a long line it
    // starts at the place after a ">" that it last reached in this line,
    // when the bytes before that place are unchanged: a scan can start right
    // after any ">" without splitting a tag, comment or closing tag.
    qsizetype cut = 0;
    SpellText::State state = m_state[size_t(line)];
    if (from > 0) {
        const void *gt = memrchr(p, '>', size_t(from));
        cut = gt ? static_cast<const char *>(gt) - p + 1 : 0;
        qsizetype at = 0;
        if (m_place.line == line && m_place.lineState == state && m_place.offset <= cut) {
            at = m_place.offset;
            state = m_place.state;
        }
        state = SpellText::scan(p + at, cut - at, state, nullptr);
        m_place = {line, m_state[size_t(line)], cut, state};
    }
    SpellText::scan(p + cut, to - cut, state, &m_ranges);
    for (SpellText::Range &r : m_ranges) {
        r.start += cut;
        r.end += cut;
    }
    send(m_editor, QsciScintilla::SCI_SETINDICATORCURRENT, m_indicator);
    send(m_editor, QsciScintilla::SCI_INDICATORCLEARRANGE, start + from, to - from);
    const bool utf8 = m_editor->isUtf8Document();
    for (SpellText::Range r : m_ranges) {
        r.start = std::max(r.start, from);
        r.end = std::min(r.end, to);
        if (r.end <= r.start)
            continue;
        SpellText::words(p, r, utf8, [&](const SpellText::Word &w) {
            if (!m_dict->isCorrect(w.text))
                send(m_editor, QsciScintilla::SCI_INDICATORFILLRANGE, start + w.start, w.length);
        });
    }
}

void SpellChecking::checkVisible()
{
    const int lines = int(m_state.size());
    const long firstShown = send(m_editor, QsciScintilla::SCI_GETFIRSTVISIBLELINE);
    const long onScreen = send(m_editor, QsciScintilla::SCI_LINESONSCREEN);
    const int first = int(send(m_editor, QsciScintilla::SCI_DOCLINEFROMVISIBLE, firstShown));
    const int last = std::min(lines - 1, int(send(m_editor, QsciScintilla::SCI_DOCLINEFROMVISIBLE,
                                                  firstShown + onScreen + 1)));
    // Far from where the line states are known (a jump to the end of a large
    // page), idle slices work them out first and come back here.
    if (!restate(last + 1, VisibleRestateBudget))
        return;
    m_visibleDue = false;
    const QRect view = m_editor->viewport()->rect();
    for (int line = first; line <= last; ++line) {
        const long start = send(m_editor, QsciScintilla::SCI_POSITIONFROMLINE, line);
        const long length = send(m_editor, QsciScintilla::SCI_GETLINEENDPOSITION, line) - start;
        if (length <= LongLine) {
            const size_t hash = lineHash(start, length);
            if (m_checked[size_t(line)] && m_hash[size_t(line)] == hash)
                continue;
            if (m_checked[size_t(line)]) {
                // Changed by an edit placed elsewhere: the lines after it
                // may start differently too.
                linesChanged(line, 0);
                return;
            }
            checkRange(line, 0, length);
            m_checked[size_t(line)] = 1;
            m_hash[size_t(line)] = hash;
            continue;
        }
        if (m_checked[size_t(line)])
            continue;
        // Only the part of a long line on screen, a little wider.
        long a = 0;
        long b = 0;
        if (m_editor->wordWrapOn()) {
            a = send(m_editor, QsciScintilla::SCI_POSITIONFROMPOINT, 0, 0);
            b = send(m_editor, QsciScintilla::SCI_POSITIONFROMPOINT, view.width(), view.height());
        } else {
            const long y = send(m_editor, QsciScintilla::SCI_POINTYFROMPOSITION, 0, start);
            a = send(m_editor, QsciScintilla::SCI_POSITIONFROMPOINT, 0, y);
            b = send(m_editor, QsciScintilla::SCI_POSITIONFROMPOINT, view.width(), y);
        }
        a = std::clamp<long>(a - start - 256, 0, length);
        b = std::clamp<long>(b - start + 256, 0, length);
        b = std::min<long>(b, a + 4 * LongPart);
        const char *p = reinterpret_cast<const char *>(
            send(m_editor, QsciScintilla::SCI_GETRANGEPOINTER, start, length));
        while (a > 0 && !isSpaceByte(p[a - 1]) && a > b - 4 * LongPart - 64)
            --a;
        while (b < length && !isSpaceByte(p[b]) && b < a + 4 * LongPart + 64)
            ++b;
        checkRange(line, a, b);
    }
}

void SpellChecking::runSlice()
{

    if (m_languageDue)
        chooseDictionary();
    if (!m_dict)
        return;
    if (const size_t lines =
            size_t(std::max(int(send(m_editor, QsciScintilla::SCI_GETLINECOUNT)), 1));
        lines != m_state.size()) {
        // Never expected; should the line bookkeeping ever slip, start over.
        m_state.assign(lines, SpellText::TextState);
        m_checked.assign(lines, 0);
        m_hash.assign(lines, 0);
        m_validUpTo = 1;
        m_staleUpTo = 0;
        m_editEnd = -1;
        restartAll();
    }
    if (m_visibleDue && m_editor->isVisible())
        checkVisible();
    QElapsedTimer clock;
    clock.start();
    if (!restate(int(m_state.size()), RestateBudget)) {
        schedule();
        return;
    }
    const int lines = int(m_checked.size());
    while (m_cursor < lines && clock.nsecsElapsed() < SliceNs) {
        if (m_checked[size_t(m_cursor)]) {
            ++m_cursor;
            continue;
        }
        const long start = send(m_editor, QsciScintilla::SCI_POSITIONFROMLINE, m_cursor);
        const long length = send(m_editor, QsciScintilla::SCI_GETLINEENDPOSITION, m_cursor) - start;
        if (length <= LongLine) {
            checkRange(m_cursor, 0, length);
            m_checked[size_t(m_cursor)] = 1;
            m_hash[size_t(m_cursor)] = lineHash(start, length);
            ++m_cursor;
            continue;
        }
        const char *p = reinterpret_cast<const char *>(
            send(m_editor, QsciScintilla::SCI_GETRANGEPOINTER, start, length));
        qsizetype end = std::min<qsizetype>(length, m_longOffset + LongPart);
        while (end < length && !isSpaceByte(p[end]) && end < m_longOffset + LongPart + 64)
            ++end;
        checkRange(m_cursor, m_longOffset, end);
        m_longOffset = end;
        if (end >= length) {
            m_checked[size_t(m_cursor)] = 1;
            m_longOffset = 0;
            ++m_cursor;
        }
    }
    if (m_cursor < lines)
        schedule();
}

void SpellChecking::fillContextMenu(QMenu *menu, qsizetype bytePos)
{
    for (const QPointer<QAction> &a : std::as_const(m_menuActions))
        if (a) {
            menu->removeAction(a);
            a->deleteLater();
        }
    m_menuActions.clear();
    if (!m_dict || bytePos < 0 ||
        !send(m_editor, QsciScintilla::SCI_INDICATORVALUEAT, m_indicator, long(bytePos)))
        return;
    const long start =
        send(m_editor, QsciScintilla::SCI_INDICATORSTART, m_indicator, long(bytePos));
    const long end = send(m_editor, QsciScintilla::SCI_INDICATOREND, m_indicator, long(bytePos));
    const qsizetype from = m_editor->charOffsetOf(start);
    const qsizetype to = m_editor->charOffsetOf(end);
    const QString word = m_editor->plainText().mid(from, to - from);
    if (word.isEmpty())
        return;

    QAction *before = menu->actions().value(0);
    const auto add = [&](const QString &caption) {
        auto *a = new QAction(caption, menu);
        menu->insertAction(before, a);
        m_menuActions.append(a);
        return a;
    };
    const QStringList suggestions = m_dict->suggest(word);
    for (const QString &s : suggestions) {
        QAction *a = add(s);
        a->setObjectName(QStringLiteral("SpellSuggestion"));
        connect(a, &QAction::triggered, this,
                [this, start, end, s] { replaceWord(start, end, s); });
    }
    if (suggestions.isEmpty())
        add(QStringLiteral("(No Suggestions)"))->setEnabled(false);
    QAction *addWord = add(QStringLiteral("Add to Dictionary"));
    addWord->setObjectName(QStringLiteral("SpellAdd"));
    SpellDictionary *dict = m_dict;
    connect(addWord, &QAction::triggered, this, [dict, word] {
        dict->addToPersonal(word);
        notifyAll([](SpellChecking *c) { c->restartAll(); });
    });
    QAction *ignore = add(QStringLiteral("Ignore All"));
    ignore->setObjectName(QStringLiteral("SpellIgnore"));
    connect(ignore, &QAction::triggered, this, [dict, word] {
        dict->ignore(word);
        notifyAll([](SpellChecking *c) { c->restartAll(); });
    });
    QAction *sep = new QAction(menu);
    sep->setSeparator(true);
    menu->insertAction(before, sep);
    m_menuActions.append(sep);
}

void SpellChecking::replaceWord(qsizetype start, qsizetype end, const QString &with)
{
    const qsizetype from = m_editor->charOffsetOf(start);
    m_editor->setSelection(from, m_editor->charOffsetOf(end) - from);
    m_editor->insertAtCaret(with);
}

void SpellChecking::fillSpellingMenu()
{
    QMenu *menu = m_form->menuPlaceholder(QStringLiteral("Spelling"));
    if (!menu)
        return;
    menu->clear();
    const QStringList tags = SpellBroker::shared().languages();
    QAction *toggle = menu->addAction(QStringLiteral("Check Spelling As You Type"));
    toggle->setObjectName(QStringLiteral("SpellAsYouType"));
    toggle->setCheckable(true);
    toggle->setChecked(asYouType() && !tags.isEmpty());
    toggle->setEnabled(!tags.isEmpty());
    connect(toggle, &QAction::toggled, this, [](bool on) {
        SettingsStore::frameStore().writeBool(QString::fromLatin1(SettingKeys::SpellAsYouType.name),
                                              on);
        notifyAll([](SpellChecking *c) { c->settingsChanged(); });
    });
    menu->addSeparator();
    if (tags.isEmpty()) {
        menu->addAction(QStringLiteral("No Dictionaries Installed"))->setEnabled(false);
        return;
    }
    QString chosen = SpellBroker::shared().match(defaultLanguage());
    if (chosen.isEmpty())
        chosen = tags.contains(QStringLiteral("en_US")) ? QStringLiteral("en_US") : tags.first();
    auto *group = new QActionGroup(menu);
    for (const QString &tag : tags) {
        QAction *a = menu->addAction(tag);
        a->setObjectName(QStringLiteral("SpellDictionary_") + tag);
        a->setCheckable(true);
        a->setChecked(tag == chosen);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, tag] {
            if (!SpellBroker::shared().dictionary(tag)) {
                QMessageBox::warning(m_form, QStringLiteral("Spelling"),
                                     SpellBroker::shared().error());
                return;
            }
            SettingsStore::frameStore().write(
                QString::fromLatin1(SettingKeys::SpellDictionary.name), tag);
            notifyAll([](SpellChecking *c) { c->settingsChanged(); });
        });
    }
}
