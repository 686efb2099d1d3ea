#include "editor/completion/writing_help.h"

#include "editor/completion/html_tables.h"
#include "editor/completion/name_case.h"
#include "editor/completion/recent_documents.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "shell/frame_form.h"
#include "shell/settings_keys.h"
#include "shell/settings_store.h"

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QSet>
#include <QStatusBar>

namespace {

// How much of the document the analysis before the caret looks at: enough
// for the comment or script around it and for the elements still open.
constexpr long ContextBack = 64 * 1024;
// How far the partner of a tag is looked for while the caret moves, and
// when the user asks to go there.
constexpr long MatchReach = 128 * 1024;
constexpr long GoToReach = 2 * 1024 * 1024;
// Separates the entries of a list; no entry holds it.
constexpr char ListSeparator = '\x1e';

struct SwitchEntry
{
    const char *command;
    const SettingKeys::Key *key;
    bool WritingHelp::Switches::*flag;
};

const SwitchEntry switchEntries[] = {
    {"CompleteAsYouType", &SettingKeys::CompleteAsYouType, &WritingHelp::Switches::complete},
    {"CloseTags", &SettingKeys::CloseTags, &WritingHelp::Switches::closeTags},
    {"CompleteEndTags", &SettingKeys::CompleteEndTags, &WritingHelp::Switches::completeEndTags},
    {"MatchTags", &SettingKeys::MatchTags, &WritingHelp::Switches::matchTags},
    {"LowerCaseTags", &SettingKeys::LowerCaseTags, &WritingHelp::Switches::lowerCase},
    {"ReopenDocuments", &SettingKeys::ReopenDocuments, &WritingHelp::Switches::reopenDocuments},
};

bool isUpperName(QByteArrayView prefix)
{
    bool upper = false;
    for (char c : prefix) {
        if (c >= 'a' && c <= 'z')
            return false;
        upper = upper || (c >= 'A' && c <= 'Z');
    }
    return upper;
}

// What an entity stands for, fit for one line of a list.
QString shownCharacter(const QString &text)
{
    QString out;
    for (QChar c : text)
        out += c.unicode() < 0x20 ? QChar(0x2400 + c.unicode()) : c;
    return out;
}

// Whether the tables and fonts the lists need have been made ready.
bool listDataPrepared = false;

} // namespace

WritingHelp::Switches &WritingHelp::switches()
{
    static Switches s = [] {
        Switches out;
        for (const SwitchEntry &e : switchEntries)
            out.*e.flag = SettingsStore::frameStore().readBool(
                QString::fromLatin1(e.key->name), QByteArrayView(e.key->defaultValue) == "1");
        return out;
    }();
    return s;
}

WritingHelp::WritingHelp(TEditForm *doc) : QObject(doc), m_doc(doc), m_editor(doc->editor())
{
    setObjectName(QStringLiteral("WritingHelp"));
    // The component hands out indicator numbers, so that other features of
    // the same editor (spelling) never draw with or clear these.
    m_pairIndicator = m_editor->indicatorDefine(QsciScintilla::RoundBoxIndicator);
    m_editor->setIndicatorForegroundColor(QColor(0x33, 0x66, 0xCC, 70), m_pairIndicator);
    m_unmatchedIndicator = m_editor->indicatorDefine(QsciScintilla::SquiggleIndicator);
    m_editor->setIndicatorForegroundColor(QColor(Qt::red), m_unmatchedIndicator);
    m_editor->SendScintilla(QsciScintilla::SCI_AUTOCSETAUTOHIDE, 1L);
    m_editor->SendScintilla(QsciScintilla::SCI_AUTOCSETCHOOSESINGLE, 0L);
    m_editor->SendScintilla(QsciScintilla::SCI_AUTOCSETDROPRESTOFWORD, 0L);
    m_editor->SendScintilla(QsciScintilla::SCI_AUTOCSETMAXHEIGHT, 10L);
    // The lists come in the order made here: open elements first.
    m_editor->SendScintilla(QsciScintilla::SCI_AUTOCSETORDER, long(QsciScintilla::SC_ORDER_CUSTOM));

    connect(m_editor, &QsciScintillaBase::SCN_CHARADDED, this, &WritingHelp::charAdded);
    connect(m_editor,
            qOverload<const char *, int, int, int>(&QsciScintillaBase::SCN_AUTOCSELECTION), this,
            [this](const char *item, int position, int, int) { listChosen(item, position); });
    connect(m_editor, &QsciScintillaBase::SCN_AUTOCCHARDELETED, this, [this] {
        if (switches().complete)
            showList();
    });
    connect(m_editor, &QsciScintillaBase::SCN_AUTOCCANCELLED, this,
            [this] { m_listShown = false; });
    connect(m_editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & (QsciScintilla::SC_UPDATE_SELECTION | QsciScintilla::SC_UPDATE_CONTENT))
            updateMatch();
    });
    m_editor->setInsertFilter([this](const QString &text) { return filterInsertion(text); });
    // What the first list needs once per program is made ready when an
    // editor first has the focus.
    if (!listDataPrepared)
        m_editor->installEventFilter(this);
    showSwitches();
}

bool WritingHelp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::FocusIn && switches().complete) {
        m_editor->removeEventFilter(this);
        if (!listDataPrepared) {
            listDataPrepared = true;
            // After the focus has been drawn: the tables read, and the fonts
            // found that show the characters beside the references (found on
            // first use, they held up the first list of references by about
            // ten milliseconds).
            QMetaObject::invokeMethod(
                this,
                [this] {
                    HtmlTables::elements();
                    QString shown;
                    for (const HtmlTables::Entity &e : HtmlTables::entities())
                        shown += e.text;
                    (void)QFontMetrics(m_editor->font()).horizontalAdvance(shown);
                },
                Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

WritingHelp *WritingHelp::of(const TEditForm *doc)
{
    return doc ? doc->findChild<WritingHelp *>(QStringLiteral("WritingHelp"),
                                               Qt::FindDirectChildrenOnly)
               : nullptr;
}

void WritingHelp::showSwitches()
{
    for (const SwitchEntry &e : switchEntries)
        if (QAction *a = m_doc->menuAction(QString::fromLatin1(e.command))) {
            a->setCheckable(true);
            a->setChecked(switches().*e.flag);
        }
}

void WritingHelp::switchesChanged()
{
    showSwitches();
    if (!switches().matchTags)
        clearMatch();
    else
        updateMatch();
}

WritingHelp::Window WritingHelp::window(long back, long ahead) const
{
    Window w;
    const long length = m_editor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    const long caret = m_editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    w.start = std::max(0L, caret - back);
    const long end = std::min(length, caret + ahead);
    const char *p = reinterpret_cast<const char *>(
        m_editor->SendScintilla(QsciScintilla::SCI_GETRANGEPOINTER, w.start, end - w.start));
    w.text = QByteArrayView(p, p ? end - w.start : 0);
    w.caret = caret - w.start;
    w.startsDocument = w.start == 0;
    w.endsDocument = end == length;
    return w;
}

void WritingHelp::insertHere(const QByteArray &text, qsizetype caretAfter)
{
    UndoGroup group(*m_editor);
    const long caret = m_editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const QByteArray bytes = m_editor->encode(QString::fromLatin1(text));
    m_editor->SendScintilla(QsciScintilla::SCI_INSERTTEXT, caret, bytes.constData());
    m_editor->SendScintilla(QsciScintilla::SCI_GOTOPOS, caret + long(caretAfter));
}

void WritingHelp::charAdded(int ch)
{
    if (m_editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONS) > 1)
        return;
    const Switches &sw = switches();
    if (ch == '>' && sw.closeTags) {
        const Window w = window(ContextBack, 512);
        const QByteArray end = TagContext::endTagFor(w.text, w.caret);
        if (!end.isEmpty()) {
            m_editor->SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
            insertHere(end, 0);
            return;
        }
    }
    if (ch == '/' && sw.completeEndTags) {
        const Window w = window(ContextBack, 512);
        const TagContext::Context ctx = TagContext::analyse(w.text, w.caret);
        if (ctx.kind == TagContext::Kind::EndTagName && ctx.prefix.isEmpty()) {
            const QList<QByteArray> open = TagContext::openElements(w.text, w.caret - 2, 1);
            if (!open.isEmpty()) {
                m_editor->SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
                const QByteArray text = open.constFirst() + '>';
                insertHere(text, text.size());
                return;
            }
        }
    }
    if (sw.complete)
        showList();
}

void WritingHelp::showList()
{
    using TagContext::Kind;
    // A first look close to the caret decides whether the wider one is due.
    const Window near = window(TagContext::MaxTagLength + 64, 0);
    TagContext::Context ctx = TagContext::analyse(near.text, near.caret);
    if (ctx.kind == Kind::None) {
        if (m_listShown)
            m_editor->SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
        return;
    }
    const Window w = window(ContextBack, TagContext::MaxTagLength);
    ctx = TagContext::analyse(w.text, w.caret);
    // While the list on show holds what is typed now, the component moves
    // its choice itself (and hides the list when nothing fits): making the
    // list again would cost a new window on every key.
    const long start = w.start + long(w.caret - ctx.prefix.size());
    if (m_listShown && m_editor->SendScintilla(QsciScintilla::SCI_AUTOCACTIVE) &&
        ctx.kind == m_listContext.kind && ctx.element == m_listContext.element &&
        ctx.attribute == m_listContext.attribute && start == m_listStart && !ctx.prefix.isEmpty() &&
        !m_listContext.prefix.isEmpty() &&
        ctx.prefix.left(1).toLower() == m_listContext.prefix.left(1).toLower() &&
        isUpperName(ctx.prefix) == isUpperName(m_listContext.prefix))
        return;

    // The list holds the names that begin with the first letter typed, so
    // that their neighbours stay in view; the component selects the first
    // that begins with all of it as one types on.
    const QString typed = QString::fromLatin1(ctx.prefix);
    const QString prefix = typed.left(1);
    const bool upper = isUpperName(ctx.prefix);
    QStringList items;
    QStringList entityChars;
    // The names offered so far, lower case: each is offered once.
    QSet<QString> offered;
    const auto offer = [&](const QString &name) {
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            return;
        const QString shown = upper ? name.toUpper() : name;
        const qsizetype before = offered.size();
        offered.insert(name.toLower());
        if (offered.size() != before)
            items.append(shown);
    };
    switch (ctx.kind) {
    case Kind::ElementName:
        for (const QString &e : HtmlTables::elements())
            offer(e);
        break;
    case Kind::EndTagName:
        for (const QByteArray &e :
             TagContext::openElements(w.text, w.caret - ctx.prefix.size() - 2, 10)) {
            const QString name = QString::fromLatin1(e);
            if (name.startsWith(prefix, Qt::CaseInsensitive) && !offered.contains(name.toLower())) {
                offered.insert(name.toLower());
                items.append(name);
            }
        }
        for (const QString &e : HtmlTables::elements())
            offer(e);
        break;
    case Kind::AttributeName: {
        const QString element = QString::fromLatin1(ctx.element);
        for (const QString &a : HtmlTables::attributes(element))
            if (!ctx.written.contains(a.toLatin1()))
                offer(a);
        break;
    }
    case Kind::AttributeValue:
        for (const QString &v : HtmlTables::values(QString::fromLatin1(ctx.element),
                                                   QString::fromLatin1(ctx.attribute)))
            if (v.startsWith(prefix, Qt::CaseInsensitive))
                items.append(v);
        break;
    case Kind::Entity:
        // Over two thousand names: the list opens with the first letter,
        // which keeps it to a couple of hundred at most, as the component
        // measures every entry before it shows its list.
        if (ctx.prefix.isEmpty())
            break;
        for (const HtmlTables::Entity &e : HtmlTables::entities())
            if (e.name.startsWith(prefix, Qt::CaseInsensitive)) {
                items.append(e.name);
                entityChars.append(shownCharacter(e.text));
            }
        break;
    case Kind::None:
        break;
    }
    const bool anyMatch = std::any_of(items.cbegin(), items.cend(), [&](const QString &item) {
        return item.startsWith(typed, Qt::CaseInsensitive);
    });
    if (!anyMatch) {
        if (m_listShown)
            m_editor->SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
        return;
    }
    // A UTF-8 document's list shows each character beside its name; an
    // 8-bit document's list has them added below, as its list box would
    // read the entries as Latin-1.
    const bool utf8 = m_editor->isUtf8Document();
    QByteArray list;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i)
            list += ListSeparator;
        list += utf8 && !entityChars.isEmpty()
                    ? (items[i] + QStringLiteral("  ") + entityChars[i]).toUtf8()
                    : items[i].toLatin1();
    }
    // The component places its list on the screen that holds the caret
    // and fails when no screen does (a window partly off the screens).
    const long anchor =
        m_editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS) - ctx.prefix.size();
    const QPoint at(
        int(m_editor->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, anchor)),
        int(m_editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, anchor)));
    if (!QGuiApplication::screenAt(m_editor->viewport()->mapToGlobal(at))) {
        if (m_listShown)
            m_editor->SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
        return;
    }
    m_listContext = ctx;
    m_listStart = start;
    // Character references differ by case ("Euml", "euml"): the choice
    // follows the case typed there.
    m_editor->SendScintilla(QsciScintilla::SCI_AUTOCSETIGNORECASE, long(ctx.kind != Kind::Entity));
    m_editor->SendScintilla(QsciScintilla::SCI_AUTOCSETSEPARATOR, long(ListSeparator));
    m_editor->SendScintilla(QsciScintilla::SCI_AUTOCSHOW,
                            static_cast<unsigned long>(ctx.prefix.size()), list.constData());
    m_listShown = m_editor->SendScintilla(QsciScintilla::SCI_AUTOCACTIVE) != 0;
    if (m_listShown && !utf8 && !entityChars.isEmpty()) {
        // Lists closed before are deleted later; the one on show is the newest.
        const QList<QListWidget *> boxes = m_editor->findChildren<QListWidget *>();
        QListWidget *box = boxes.isEmpty() ? nullptr : boxes.last();
        if (box && box->count() == items.size()) {
            box->setUpdatesEnabled(false);
            for (int i = 0; i < box->count(); ++i)
                box->item(i)->setText(items[i] + QStringLiteral("  ") + entityChars[i]);
            box->setUpdatesEnabled(true);
        }
    }
}

void WritingHelp::listChosen(const char *item, int position)
{
    using TagContext::Kind;
    // The insertion is ours: the component would write the entry as shown.
    m_editor->SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
    m_listShown = false;
    QByteArray name(item);
    name = name.left(name.indexOf(' ') < 0 ? name.size() : name.indexOf(' '));
    const long caret = m_editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const long length = m_editor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    const char next =
        caret < length ? char(m_editor->SendScintilla(QsciScintilla::SCI_GETCHARAT, caret)) : '\0';
    QByteArray text = name;
    qsizetype caretAfter = -1;
    bool valuesNext = false;
    const TagContext::Context &ctx = m_listContext;
    switch (ctx.kind) {
    case Kind::EndTagName:
        if (next != '>')
            text += '>';
        break;
    case Kind::AttributeName:
        if (!HtmlTables::isBoolean(QString::fromLatin1(ctx.element), QString::fromLatin1(name))) {
            text += "=\"\"";
            caretAfter = text.size() - 1;
            valuesNext = true;
        }
        break;
    case Kind::AttributeValue:
        if (!ctx.quote) {
            text = '"' + text + '"';
        } else if (next == ctx.quote) {
            caretAfter = text.size() + 1;
        }
        break;
    case Kind::Entity:
        if (next != ';')
            text += ';';
        break;
    case Kind::ElementName:
    case Kind::None:
        break;
    }
    if (caretAfter < 0)
        caretAfter = text.size();
    const QByteArray bytes = m_editor->encode(QString::fromLatin1(text));
    {
        UndoGroup group(*m_editor);
        m_editor->SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, long(position), caret);
        m_editor->SendScintilla(QsciScintilla::SCI_REPLACETARGET,
                                static_cast<unsigned long>(bytes.size()), bytes.constData());
        m_editor->SendScintilla(QsciScintilla::SCI_GOTOPOS, long(position) + long(caretAfter));
    }
    if (valuesNext && switches().complete)
        showList();
}

void WritingHelp::clearMatch()
{
    if (m_marked.isEmpty() && m_unmatched.isEmpty())
        return;
    const long length = m_editor->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    // Marks move with the text, so the ranges noted may be stale: clear all
    // of it, which costs little while few marks exist.
    for (int indicator : {m_pairIndicator, m_unmatchedIndicator}) {
        m_editor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, indicator);
        m_editor->SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0L, length);
    }
    m_marked.clear();
    m_unmatched.clear();
}

void WritingHelp::updateMatch()
{
    if (!switches().matchTags) {
        clearMatch();
        return;
    }
    using TagContext::Match;
    // Most carets are not in a tag: a short look tells.
    const Window near = window(TagContext::MaxTagLength, TagContext::MaxTagLength);
    Match m = TagContext::matchAt(near.text, near.caret, near.startsDocument, near.endsDocument);
    long start = near.start;
    if (m.tag.start >= 0 && m.state == Match::GaveUp) {
        const Window w = window(MatchReach, MatchReach);
        m = TagContext::matchAt(w.text, w.caret, w.startsDocument, w.endsDocument);
        start = w.start;
    }
    QList<QPair<long, long>> marked;
    QList<QPair<long, long>> unmatched;
    if (m.state == Match::Matched) {
        marked = {{start + long(m.tag.start), long(m.tag.end - m.tag.start)},
                  {start + long(m.partner.start), long(m.partner.end - m.partner.start)}};
    } else if (m.state == Match::Unmatched) {
        unmatched = {{start + long(m.tag.start), long(m.tag.end - m.tag.start)}};
    }
    if (marked == m_marked && unmatched == m_unmatched)
        return;
    clearMatch();
    m_editor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, m_pairIndicator);
    for (const auto &[s, len] : marked)
        m_editor->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, s, len);
    m_editor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, m_unmatchedIndicator);
    for (const auto &[s, len] : unmatched)
        m_editor->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, s, len);
    m_marked = marked;
    m_unmatched = unmatched;
}

bool WritingHelp::goToMatchingTag()
{
    const Window w = window(GoToReach, GoToReach);
    const TagContext::Match m =
        TagContext::matchAt(w.text, w.caret, w.startsDocument, w.endsDocument);
    if (m.state != TagContext::Match::Matched)
        return false;
    m_editor->SendScintilla(QsciScintilla::SCI_GOTOPOS, w.start + long(m.partner.start));
    return true;
}

QString WritingHelp::filterInsertion(const QString &text) const
{
    if (!switches().lowerCase || (!text.contains('<') && !text.contains('=')))
        return text;
    const long caret = m_editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
    const long from = std::max(0L, caret - ContextBack);
    const char *p = reinterpret_cast<const char *>(
        m_editor->SendScintilla(QsciScintilla::SCI_GETRANGEPOINTER, from, caret - from));
    const QByteArrayView before(p, p ? caret - from : 0);
    if (TagContext::inCommentOrRawText(before, before.size()))
        return text;
    // Attributes inserted into a tag that is already open.
    const TagContext::Context ctx = TagContext::analyse(before, before.size());
    if (ctx.kind == TagContext::Kind::AttributeName && ctx.prefix.isEmpty())
        return NameCase::lowerTagNames(QStringLiteral("<x ") + text).mid(3);
    if (ctx.kind != TagContext::Kind::None)
        return text;
    return NameCase::lowerTagNames(text);
}

void registerWritingHelp(TFrameForm &frame)
{
    QObject::connect(&frame, &TFrameForm::documentCreated, &frame,
                     [&frame](TEditForm *doc) { new WritingHelp(doc); });
    CommandRegistry &reg = frame.commands();
    // The matching tag may be in the part of a large page still to come.
    reg.add(
        QStringLiteral("GoToMatchingTag"),
        [&frame](TEditForm *doc) {
            WritingHelp *help = WritingHelp::of(doc);
            if (help && !help->goToMatchingTag())
                frame.statusBar()->showMessage(QStringLiteral("No matching tag found."), 5000);
        },
        CommandRegistry::Needs::WholeText);
    for (const SwitchEntry &e : switchEntries) {
        reg.add(QString::fromLatin1(e.command), [&frame, e](TEditForm *) {
            bool &flag = WritingHelp::switches().*e.flag;
            flag = !flag;
            SettingsStore::frameStore().writeBool(QString::fromLatin1(e.key->name), flag);
            for (TEditForm *doc : frame.documents())
                if (WritingHelp *help = WritingHelp::of(doc))
                    help->switchesChanged();
        });
    }
    registerRecentDocuments(frame);
}
