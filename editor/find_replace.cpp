#include "editor/find_replace.h"

#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "editor/find_dialogs.h"

#include <QAction>
#include <QMessageBox>

namespace {

const QString FindNextCommand = QStringLiteral("FindNext");

// The search works on the decoded text (UTF-16 offsets); the editor counts
// bytes. These convert between the two for the document's encoding.
qsizetype utf8Length(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80)
            n += 1;
        else if (c < 0x800)
            n += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                 QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            n += 4;
            ++i;
        } else
            n += 3;
    }
    return n;
}

class Offsets
{
public:
    Offsets(const EditorControl &editor, const QString &text)
        : m_utf8(editor.isUtf8Document()), m_text(text)
    {
    }

    long bytePos(qsizetype index) const
    {
        return long(m_utf8 ? utf8Length(QStringView(m_text).left(index)) : index);
    }

    qsizetype indexOf(const QByteArray &bytes, long bytePos) const
    {
        return m_utf8 ? QString::fromUtf8(bytes.left(bytePos)).size() : bytePos;
    }

private:
    bool m_utf8;
    const QString &m_text;
};

struct Selection
{
    qsizetype start;
    qsizetype end;
};

Selection selectionOf(EditorControl &editor, const Offsets &offsets)
{
    const QByteArray bytes = editor.bytes();
    return {
        offsets.indexOf(bytes, long(editor.SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART))),
        offsets.indexOf(bytes, long(editor.SendScintilla(QsciScintilla::SCI_GETSELECTIONEND)))};
}

} // namespace

FindReplace::FindReplace(TEditForm *doc) : QObject(doc), m_doc(doc)
{
    setObjectName(QStringLiteral("FindReplace"));
    if (QAction *a = m_doc->menuAction(FindNextCommand))
        a->setEnabled(false);
}

FindReplace::~FindReplace() = default;

FindReplace *FindReplace::of(const TEditForm *doc)
{
    return doc ? doc->findChild<FindReplace *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

TFindDialog *FindReplace::findDialog()
{
    if (!m_find) {
        m_find = new TFindDialog(m_doc);
        connect(m_find, &TFindDialog::findNext, this, [this] { whenWholeText(QStringLiteral("FindNext"), &FindReplace::findNext); });
    }
    return m_find;
}

TReplaceDialog *FindReplace::replaceDialog()
{
    if (!m_replace) {
        m_replace = new TReplaceDialog(m_doc);
        connect(m_replace, &TReplaceDialog::findNext, this,
                [this] { whenWholeText(QStringLiteral("FindNextForReplace"), &FindReplace::findNextForReplace); });
        connect(m_replace, &TReplaceDialog::replace, this,
                [this] { whenWholeText(QStringLiteral("ReplaceNext"), &FindReplace::replaceNext); });
        connect(m_replace, &TReplaceDialog::replaceAll, this,
                [this] { whenWholeText(QStringLiteral("ReplaceAll"), &FindReplace::replaceAll); });
    }
    return m_replace;
}

template <typename R>
void FindReplace::whenWholeText(const QString &name, R (FindReplace::*step)())
{
    // Searching and replacing go over the whole text: a document still
    // coming in is searched once all of it is in.
    m_doc->whenWholeText(name, [this, step] { (this->*step)(); });
}

void FindReplace::showFind()
{
    EditorControl *e = m_doc->editor();
    TFindDialog *dlg = findDialog();
    dlg->setFindText(FindRules::prefill(e->selLength(), e->selectedPlainText(), e->wordAtCaret(),
                                        dlg->findText()));
    dlg->show();
    dlg->raise();
    dlg->activateWindow();
}

bool FindReplace::checkPattern(const QString &pattern, const FindRules::Options &options)
{
    const QString error = FindRules::patternError(pattern, options);
    if (error.isEmpty())
        return true;
    QMessageBox::warning(
        m_doc, QStringLiteral("Pagelorn"),
        QStringLiteral("Invalid regular expression \"%1\": %2").arg(pattern, error));
    return false;
}

bool FindReplace::search(const QString &pattern, const FindRules::Options &options, bool report)
{
    if (!checkPattern(pattern, options))
        return false;
    EditorControl *e = m_doc->editor();
    const QString text = e->plainText();
    const Offsets offsets(*e, text);
    const Selection sel = selectionOf(*e, offsets);
    const auto match = FindRules::find(text, pattern, options.down ? sel.end : sel.start, options);
    if (!match) {
        if (report)
            QMessageBox::information(m_doc, QStringLiteral("Pagelorn"),
                                     QStringLiteral("Search string not found!"));
        return false;
    }
    const long start = offsets.bytePos(match->start);
    const long end = offsets.bytePos(match->end());
    // Going down the caret ends after the match, going up at its start, so
    // the next search in the same direction moves on. SETSEL scrolls to it.
    if (options.down)
        e->SendScintilla(QsciScintilla::SCI_SETSEL, start, end);
    else
        e->SendScintilla(QsciScintilla::SCI_SETSEL, end, start);
    return true;
}

bool FindReplace::findNext()
{
    TFindDialog *dlg = findDialog();
    const bool found = search(dlg->findText(), dlg->options(), true);
    m_searched = true;
    if (QAction *a = m_doc->menuAction(FindNextCommand))
        a->setEnabled(true);
    dlg->close();
    m_doc->editor()->setFocus();
    return found;
}

void FindReplace::showReplace()
{
    TReplaceDialog *dlg = replaceDialog();
    dlg->setStatus({});
    dlg->show();
    dlg->raise();
    dlg->activateWindow();
}

void FindReplace::notFound(const QString &pattern)
{
    replaceDialog()->setStatus({});
    QMessageBox::critical(m_replace, QStringLiteral("Pagelorn"),
                          QStringLiteral("Could not find \"%1\"").arg(pattern));
}

bool FindReplace::findNextForReplace()
{
    TReplaceDialog *dlg = replaceDialog();
    if (search(dlg->findText(), dlg->options(), false)) {
        dlg->setStatus({});
        return true;
    }
    if (FindRules::patternError(dlg->findText(), dlg->options()).isEmpty())
        notFound(dlg->findText());
    return false;
}

bool FindReplace::replaceNext()
{
    TReplaceDialog *dlg = replaceDialog();
    const QString pattern = dlg->findText();
    const FindRules::Options options = dlg->options();
    if (!checkPattern(pattern, options))
        return false;
    EditorControl *e = m_doc->editor();
    const QString text = e->plainText();
    const Offsets offsets(*e, text);
    // From the selection's start, so a match the user has just found (and
    // sees selected) is the one replaced.
    const auto match = FindRules::find(text, pattern, selectionOf(*e, offsets).start, options);
    if (!match) {
        notFound(pattern);
        return false;
    }
    e->SendScintilla(QsciScintilla::SCI_SETSEL, offsets.bytePos(match->start),
                     offsets.bytePos(match->end()));
    e->insertAtCaret(FindRules::replacementFor(text, pattern, *match, dlg->replaceText(), options));
    dlg->setStatus(QStringLiteral("1 occurrence replaced"));
    return true;
}

int FindReplace::replaceAll()
{
    TReplaceDialog *dlg = replaceDialog();
    const QString pattern = dlg->findText();
    const FindRules::Options options = dlg->options();
    if (!checkPattern(pattern, options))
        return 0;
    EditorControl *e = m_doc->editor();
    const QString text = e->plainText();
    const QList<FindRules::Match> matches = FindRules::findAll(text, pattern, options);
    if (matches.isEmpty()) {
        notFound(pattern);
        return 0;
    }
    // Byte positions computed in one pass; offsets of earlier matches stay
    // valid because the replacing runs from the last match back.
    QList<std::pair<long, long>> ranges;
    ranges.reserve(matches.size());
    long bytePos = 0;
    qsizetype index = 0;
    const bool utf8 = e->isUtf8Document();
    const auto advance = [&](qsizetype to) {
        const QStringView gap = QStringView(text).mid(index, to - index);
        bytePos += long(utf8 ? utf8Length(gap) : gap.size());
        index = to;
    };
    for (const FindRules::Match &m : matches) {
        advance(m.start);
        const long start = bytePos;
        advance(m.end());
        ranges.append({start, bytePos});
    }
    {
        UndoGroup group(*e);
        for (qsizetype i = matches.size() - 1; i >= 0; --i) {
            const QString replacement = FindRules::replacementFor(text, pattern, matches.at(i),
                                                                  dlg->replaceText(), options);
            const QByteArray bytes = DocumentText::convertEol(e->encode(replacement), e->eol());
            e->SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, ranges.at(i).first,
                             ranges.at(i).second);
            e->SendScintilla(QsciScintilla::SCI_REPLACETARGET, long(bytes.size()),
                             bytes.constData());
        }
    }
    const int count = int(matches.size());
    dlg->setStatus(count == 1 ? QStringLiteral("1 occurrence replaced")
                              : QStringLiteral("%1 occurrences replaced").arg(count));
    return count;
}
