#include "tools/check/page_checker.h"

#include "editor/completion/writing_help.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "shell/error_dialog.h"
#include "shell/frame_form.h"
#include "shell/settings_store.h"
#include "tools/check/check_runner.h"
#include "tools/check/check_settings.h"
#include "tools/check/check_settings_dialog.h"
#include "tools/check/problems_panel.h"
#include "tools/check/tidy_up.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QStatusBar>

namespace {

CheckSettings settings()
{
    return CheckSettings::read(SettingsStore::frameStore());
}

PageCheck::Options options()
{
    return {settings().ignoredKinds};
}

} // namespace

PageChecker::PageChecker(TFrameForm &frame)
    : QObject(&frame), m_frame(frame), m_runner(new CheckRunner(this))
{
    setObjectName(QStringLiteral("PageChecker"));
    connect(m_runner, &CheckRunner::progress, this, [this](qint64 done, qint64 total) {
        if (m_panel)
            m_panel->setProgress(done, total);
    });
    connect(m_runner, &CheckRunner::fileChecked, this, [this](const PageCheck::FileReport &r) {
        if (m_panel)
            m_panel->addReport(r);
    });
    connect(m_runner, &CheckRunner::finished, this, [this](bool cancelled) {
        if (m_panel)
            m_panel->end(cancelled);
    });
}

PageChecker::~PageChecker() = default;

PageChecker &PageChecker::of(TFrameForm &frame)
{
    if (auto *checker = frame.findChild<PageChecker *>(QStringLiteral("PageChecker"),
                                                       Qt::FindDirectChildrenOnly))
        return *checker;
    return *new PageChecker(frame);
}

ProblemsPanel *PageChecker::ensurePanel()
{
    if (!m_panel) {
        m_panel = new ProblemsPanel(&m_frame);
        m_frame.addDockWidget(Qt::BottomDockWidgetArea, m_panel);
        connect(m_panel, &ProblemsPanel::problemActivated, this, &PageChecker::goTo);
        connect(m_panel, &ProblemsPanel::cancelRequested, m_runner, &CheckRunner::cancel);
        m_count = new QLabel;
        m_count->setObjectName(QStringLiteral("ProblemCount"));
        m_frame.statusBar()->addPermanentWidget(m_count);
        connect(m_panel, &ProblemsPanel::countChanged, m_count, [this](int n) {
            m_count->setText(n == 1 ? QStringLiteral("1 problem")
                                    : QStringLiteral("%1 problems").arg(n));
        });
    }
    m_panel->show();
    m_panel->raise();
    return m_panel;
}

void PageChecker::checkPage(TEditForm *doc)
{
    if (!doc)
        return;
    EditorControl *editor = doc->editor();
    PageCheck::PageInput page;
    page.bytes = editor->bytes();
    if (doc->fileName() != TEditForm::Untitled)
        page.path = QFileInfo(doc->fileName()).absoluteFilePath();
    page.encoding =
        editor->isUtf8Document() ? HtmlTidy::Encoding::Utf8 : HtmlTidy::Encoding::Windows1252;
    m_checkedDoc = doc;
    ensurePanel()->begin(doc->caption(), false);
    m_runner->checkPage(page, options());
}

void PageChecker::chooseAndCheckFolder(TEditForm *doc)
{
    CheckSettings s = settings();
    QString start = s.lastFolder;
    if (doc && doc->fileName() != TEditForm::Untitled)
        start = QFileInfo(doc->fileName()).absolutePath();
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QDir::homePath();
    QFileDialog dialog(&m_frame, QStringLiteral("Check Folder"), start);
    dialog.setObjectName(QStringLiteral("CheckFolderDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    s.lastFolder = dialog.selectedFiles().constFirst();
    s.write(SettingsStore::frameStore());
    checkFolder(s.lastFolder);
}

void PageChecker::checkFolder(const QString &folder)
{
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    m_checkedDoc = nullptr;
    ensurePanel()->begin(QDir::toNativeSeparators(root), true, root);
    m_runner->checkFolder(root, options());
}

void PageChecker::goTo(const QString &path, int line, int column)
{
    TEditForm *doc = nullptr;
    if (m_checkedDoc && (path.isEmpty() || QFileInfo(m_checkedDoc->fileName()) == QFileInfo(path)))
        doc = m_checkedDoc;
    if (!doc && !path.isEmpty()) {
        const QList<TEditForm *> open = m_frame.documents();
        for (TEditForm *d : open)
            if (QFileInfo(d->fileName()) == QFileInfo(path))
                doc = d;
    }
    if (!doc && !path.isEmpty()) {
        try {
            doc = m_frame.openFile(path);
        } catch (...) {
            TErrorDialog::reportCurrentException(QStringLiteral("Problems"));
            return;
        }
    }
    if (!doc)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget()))
        m_frame.mdiArea()->setActiveSubWindow(sub);
    // A large page still coming in may not have that line yet.
    doc->whenWholeText(QStringLiteral("GoToProblem"), [doc, line, column] {
        goToPlace(doc->editor(), line, column);
    });
}

void PageChecker::goToPlace(EditorControl *editor, int line, int column)
{
    const int l = qBound(0, line - 1, qMax(0, editor->lineCount() - 1));
    const long start = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, l);
    const long end = editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, l);
    long pos = start;
    if (column > 1) {
        // Columns count characters; the component counts bytes.
        pos = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, start, column - 1);
        if (pos <= start || pos > end)
            pos = end;
    }
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, pos);
    editor->setFocus();
}

void PageChecker::tidyUp(TEditForm *doc)
{
    if (!doc)
        return;
    EditorControl *editor = doc->editor();
    const bool selection = editor->hasSelectedText();
    const QString text = selection ? editor->selectedPlainText() : editor->plainText();
    if (selection) {
        // A selection that cuts a kept element would hand libtidy part of its
        // content without the tag that protects it.
        const qsizetype from = qMin(editor->selStart(), editor->selStart() + editor->selLength());
        const qsizetype to = from + qAbs(editor->selLength());
        const auto inside = [](qsizetype at, const TidyUp::Range &r) {
            return at > r.start && at < r.start + r.length;
        };
        for (const TidyUp::Range &r : TidyUp::keptRanges(editor->plainText()))
            if (inside(from, r) || inside(to, r)) {
                QMessageBox::information(
                    doc, QStringLiteral("Tidy Up"),
                    QStringLiteral("The selection begins or ends inside a pre, script, style or "
                                   "textarea element, whose content Tidy Up never changes.\n"
                                   "Select whole elements, or nothing to tidy the whole page."));
                return;
            }
    }
    const CheckSettings s = settings();
    TidyUp::Options o;
    o.indent = s.indent;
    o.wrap = s.wrap;
    o.lowerCase = WritingHelp::switches().lowerCase;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TidyUp::Result result = TidyUp::format(text, o);
    QApplication::restoreOverrideCursor();
    if (!result.failure.isEmpty()) {
        QMessageBox::warning(doc, QStringLiteral("Tidy Up"),
                             result.failure + QStringLiteral("\nThe page was left as it was."));
        return;
    }
    if (!result.errors.isEmpty()) {
        QStringList shown = result.errors.mid(0, 10);
        if (result.errors.size() > shown.size())
            shown << QStringLiteral("...");
        const auto answer = QMessageBox::question(
            doc, QStringLiteral("Tidy Up"),
            QStringLiteral("libtidy found %1 error(s) where it would have to guess what was "
                           "meant:\n\n%2\n\nTidy up all the same?")
                .arg(result.errors.size())
                .arg(shown.join(QLatin1Char('\n'))),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    if (result.text == QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"))) {
        m_frame.statusBar()->showMessage(QStringLiteral("Tidy Up: nothing to change."), 5000);
        return;
    }
    int caretLine = 0;
    int caretIndex = 0;
    editor->getCursorPosition(&caretLine, &caretIndex);
    const int firstVisible = editor->firstVisibleLine();
    if (!selection)
        editor->selectAll(true);
    // One insertion: one undo step, through the document's encoding rule.
    editor->insertAtCaret(result.text);
    if (!selection) {
        editor->setCursorPosition(qMin(caretLine, editor->lineCount() - 1), 0);
        editor->setFirstVisibleLine(firstVisible);
    }
}

void PageChecker::editSettings()
{
    TCheckSettings dialog(settings(), &m_frame);
    if (dialog.exec() == QDialog::Accepted)
        dialog.settings().write(SettingsStore::frameStore());
}
