#include "editor/edit_form.h"

#include "editor/backup_store.h"
#include "editor/document_text.h"
#include "editor/editor_control.h"
#include "editor/find_replace.h"
#include "editor/preview_pane.h"
#include "editor/quick_inserts_commands.h"
#include "editor/side_panel/side_panel.h"
#include "editor/spelling/spelling.h"
#include "shell/app_paths.h"
#include "shell/error_dialog.h"
#include "shell/errors.h"
#include "shell/frame_form.h"
#include "shell/info_form.h"
#include "shell/user_files.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <exception>
#include <limits>
#include <memory>

const QString TEditForm::Untitled = QStringLiteral("Untitled");

namespace {

const QString FileFilter = QStringLiteral(
    "HTML Files (*.htm *.html);;ASP Files (*.asp);;HTX Files (*.htx);;All Files (*)");

bool isSameFile(const QString &a, const QString &b)
{
    const QFileInfo x(a);
    const QFileInfo y(b);
    const QString cx = x.canonicalFilePath();
    const QString cy = y.canonicalFilePath();
    if (!cx.isEmpty() && !cy.isEmpty())
        return cx == cy;
    return x.absoluteFilePath() == y.absoluteFilePath();
}

} // namespace

TEditForm::TEditForm(TFrameForm *frame, QWidget *parent) : QWidget(parent), m_frame(frame)
{
    setObjectName(QStringLiteral("EditForm"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(m_splitter);

    m_leftSide = new QTabWidget;
    m_leftSide->setObjectName(QStringLiteral("Leftside"));
    m_leftSide->setAccessibleName(QStringLiteral("Side panel"));
    m_splitter->addWidget(m_leftSide);

    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageControl2"));
    m_editor = new EditorControl;
    m_editor->setBytes(DocumentText::encodeForDocument(DocumentText::defaultPage(), false));
    m_pages->addTab(m_editor, QStringLiteral("Editor"));
    m_previewTab = new QWidget;
    m_previewTab->setObjectName(QStringLiteral("PreviewTab"));
    m_pages->addTab(m_previewTab, QStringLiteral("Preview"));
    m_preview = new PreviewPane(this, m_previewTab);
    m_splitter->addWidget(m_pages);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({177, 800});

    // The insertion relay: whatever is written into it is inserted at the caret.
    m_tag = new QLineEdit(this);
    m_tag->setObjectName(QStringLiteral("Tag"));
    // A relay must not cut what it passes on (a line edit stops at 32767).
    m_tag->setMaxLength(std::numeric_limits<int>::max());
    m_tag->hide();
    connect(m_tag, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            return;
        m_editor->insertAtCaret(text);
        m_tag->clear();
    });

    m_fileName = Untitled;
    m_caption = Untitled;
    setWindowTitle(m_caption);

    const auto known = [this](const QString &name) { return m_frame->commands().contains(name); };
    const auto trigger = [this](const QString &name) { runCommand(name); };
    m_menus =
        buildMenus(MenuSpec::load(QStringLiteral(":/menus/document.txt")), this, trigger, known);
    m_contextMenu = new QMenu(this);
    addMenuEntries(m_contextMenu, MenuSpec::load(QStringLiteral(":/menus/editor_context.txt")),
                   m_context, trigger, known);
    installDateTimeMenu(contextPlaceholder(QStringLiteral("InsertDateTime")), m_tag);
    QList<QKeySequence> menuKeys;
    for (QAction *a : findChildren<QAction *>())
        if (!a->shortcut().isEmpty())
            menuKeys.append(a->shortcut());
    m_editor->releaseKeys(menuKeys);
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_editor, &QWidget::customContextMenuRequested, this, &TEditForm::showContextMenu);

    connect(m_editor, &QsciScintilla::textChanged, this, &TEditForm::scheduleInfoRefresh);
    connect(m_editor, &QsciScintilla::textChanged, this, [this] { m_backupDue = true; });
    connect(m_editor, &EditorControl::clicked, this, &TEditForm::scheduleInfoRefresh);
    connect(m_editor, &EditorControl::loadProgress, this, &TEditForm::showLoadProgress);
    connect(m_editor, &EditorControl::loaded, this, &TEditForm::endLoadProgress);
    m_editor->installEventFilter(this);

    m_backupTimer = new QTimer(this);
    m_backupTimer->setObjectName(QStringLiteral("Timer1"));
    m_backupTimer->setInterval(BackupIntervalMs);
    connect(m_backupTimer, &QTimer::timeout, this, [this] {
        try {
            writeBackup();
        } catch (...) {
            TErrorDialog::reportCurrentException(QStringLiteral("Timer1Timer"));
        }
    });
    m_backupTimer->start();
    setFocusProxy(m_editor);

    new FindReplace(this);
    new SidePanel(this);
    installSpelling(this);
}

TEditForm::~TEditForm()
{
    stopReading();
    endLoadProgress();
    // A window torn down with unsaved text (the program being killed, a
    // crash in another window) keeps its backup for the next run.
    if (!isModified())
        removeBackup();
}

bool TEditForm::isModified() const
{
    return m_recovered || m_editor->modifiedFlag();
}

void TEditForm::setFileName(const QString &path)
{
    m_fileName = path;
    m_caption = path == Untitled ? Untitled : QFileInfo(path).fileName();
    setWindowTitle(m_caption);
    Q_EMIT fileNameChanged(m_fileName);
}

void TEditForm::setCaption(const QString &caption)
{
    m_caption = caption;
    setWindowTitle(m_caption);
}

void TEditForm::load(const QString &path)
{
    // Read before anything changes: a window whose file could not be read
    // must not carry that file's name, or Save would overwrite the file.
    load(path, DocumentText::readFile(path));
}

void TEditForm::load(const QString &path, const QByteArray &data)
{
    stopReading();
    forgetWaitingCommands();
    setFileName(path);
    endLoadProgress();
    if (data.size() > EditorControl::PieceLoadBytes) {
        m_loadClock.start();
        m_editor->setBytesInPieces(data);
    } else {
        m_editor->setBytes(data);
    }
    setWordWrap(m_editor->wordWrapOn());
    m_recovered = false;
    removeBackup();
    rememberDiskState();
}

void TEditForm::readAndLoad(const QString &path, int fd)
{
    stopReading();
    forgetWaitingCommands();
    setFileName(path);
    endLoadProgress();
    m_loadClock.start();
    m_editor->beginReading();
    m_recovered = false;
    removeBackup();
    // The file as it is now: a change made while it is read is offered
    // for reloading like any other.
    rememberDiskState();

    struct Read
    {
        QByteArray bytes;
        DocumentText::Survey survey;
        std::exception_ptr error;
    };
    auto read = std::make_shared<Read>();
    auto cancel = std::make_shared<std::atomic_bool>(false);
    m_cancelRead = cancel;
    m_reader = QThread::create([read, cancel, fd, path] {
        try {
            read->bytes = UserFiles::readAll(fd, path, cancel.get());
            if (!cancel->load())
                read->survey = DocumentText::survey(read->bytes);
        } catch (...) {
            read->error = std::current_exception();
        }
    });
    m_reader->setObjectName(QStringLiteral("FileReader"));
    connect(m_reader, &QThread::finished, this, [this, read] {
        stopReading();
        if (read->error) {
            try {
                std::rethrow_exception(read->error);
            } catch (...) {
                TErrorDialog::reportCurrentException(QStringLiteral("Open"));
            }
            // Nothing of the file is shown: the window must not keep its
            // name, or Save would overwrite the file with nothing.
            m_editor->setBytes({});
            if (QWidget *holder = parentWidget())
                holder->close();
            else
                close();
            return;
        }
        m_editor->setBytesInPieces(read->bytes, read->survey);
        setWordWrap(m_editor->wordWrapOn());
    });
    // Progress once the read takes half a second, as for the pieces.
    QTimer::singleShot(ProgressAfterMs, this, [this] {
        if (m_editor->isReading() && !m_loadProgress)
            showLoadProgress(0, 0);
    });
    m_reader->start();
}

void TEditForm::stopReading()
{
    if (!m_reader)
        return;
    m_cancelRead->store(true);
    // A slice of the file at most: the reader looks at the flag after each.
    m_reader->wait();
    delete m_reader;
    m_reader = nullptr;
    m_cancelRead.reset();
}

void TEditForm::whenWholeText(const QString &name, std::function<void()> fn)
{
    if (!m_editor->isLoading()) {
        fn();
        return;
    }
    if (m_waitingForText.contains(name))
        return;
    m_waitingForText.insert(name);
    // The command waits for the rest: show how far that is at once.
    if (!m_loadProgress)
        m_loadProgress = addStatusProgress(QStringLiteral("Loading %1...").arg(m_caption));
    if (m_editor->isReading())
        m_loadProgress->findChild<QProgressBar *>()->setRange(0, 0);
    m_editor->whenLoaded(this, [this, name, fn = std::move(fn), text = m_textGeneration] {
        if (text != m_textGeneration)
            return;
        m_waitingForText.remove(name);
        fn();
    });
}

void TEditForm::forgetWaitingCommands()
{
    // Asked for on a text that another one replaces before it was in whole.
    ++m_textGeneration;
    m_waitingForText.clear();
}

QWidget *TEditForm::addStatusProgress(const QString &text)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("LoadProgress"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(text));
    auto *bar = new QProgressBar;
    bar->setAccessibleName(QStringLiteral("Progress"));
    bar->setRange(0, 1000);
    bar->setMaximumWidth(200);
    row->addWidget(bar);
    m_frame->statusBar()->addWidget(box);
    return box;
}

void TEditForm::showLoadProgress(qsizetype done, qsizetype total)
{
    // A load that is over within half a second needs no progress.
    if (!m_loadProgress) {
        if (m_loadClock.elapsed() < ProgressAfterMs)
            return;
        m_loadProgress = addStatusProgress(QStringLiteral("Loading %1...").arg(m_caption));
    }
    auto *bar = m_loadProgress->findChild<QProgressBar *>();
    // Still reading the file: how long that takes is not known.
    if (total == 0) {
        bar->setRange(0, 0);
        return;
    }
    bar->setRange(0, 1000);
    bar->setValue(int(done * 1000 / total));
}

void TEditForm::endLoadProgress()
{
    delete m_loadProgress;
}

void TEditForm::recoverBackup(const QString &backupPath, const QByteArray &bytes)
{
    m_editor->setBytes(bytes);
    setWordWrap(m_editor->wordWrapOn());
    m_backupPath = backupPath;
    m_backupDue = false;
    m_recovered = true;
    setWindowTitle(m_caption + QStringLiteral(" (recovered)"));
}

bool TEditForm::save()
{
    if (m_fileName == Untitled)
        return saveAs();
    if (!writeOwnFile())
        return false;
    m_editor->clearModified();
    m_recovered = false;
    setWindowTitle(m_caption);
    removeBackup();
    Q_EMIT saved();
    return true;
}

bool TEditForm::writeOwnFile()
{
    // Nothing of the file is in the editor yet: writing now would empty it.
    if (m_editor->isReading())
        throw FileError(
            QStringLiteral("%1 is still being read. Save it once it is open.").arg(m_fileName));
    if (m_writing || !confirmOverwriteOfChangedFile())
        return false;
    const QByteArray bytes = m_editor->bytes();
    // Writing a large document through to the disk takes a while: say so
    // before the wait rather than freeze silently.
    std::unique_ptr<QWidget> saving;
    if (bytes.size() > SaveNoticeBytes) {
        saving.reset(addStatusProgress(QStringLiteral("Saving %1...").arg(m_caption)));
        saving->setObjectName(QStringLiteral("SaveProgress"));
        saving->findChild<QProgressBar *>()->setRange(0, 0);
        m_frame->statusBar()->repaint();
        writeInBackground(bytes);
    } else {
        DocumentText::writeFileAtomic(m_fileName, bytes);
    }
    rememberDiskState();
    return true;
}

void TEditForm::writeInBackground(const QByteArray &bytes)
{
    // Through to the disk this takes a while: the bytes, copied at once,
    // are written on a thread of their own while the window goes on drawing
    // and answering. Keys and clicks wait until the write is over, so the
    // text saved is the text shown, and the window cannot close under it.
    std::exception_ptr error;
    const QString path = m_fileName;
    QEventLoop waiting;
    std::unique_ptr<QThread> writer(QThread::create([&error, &path, &bytes] {
        try {
            DocumentText::writeFileAtomic(path, bytes);
        } catch (...) {
            error = std::current_exception();
        }
    }));
    writer->setObjectName(QStringLiteral("FileWriter"));
    connect(writer.get(), &QThread::finished, &waiting, &QEventLoop::quit);
    m_writing = true;
    writer->start();
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    writer->wait();
    m_writing = false;
    if (error)
        std::rethrow_exception(error);
}

bool TEditForm::confirmOverwriteOfChangedFile()
{
    if (!m_diskStamp.exists)
        return true;
    const auto now = DocumentText::FileStamp::of(m_fileName);
    if (!now.exists || now == m_diskStamp)
        return true;
    const auto answer = QMessageBox::warning(
        this, QStringLiteral("Save"),
        QStringLiteral("%1\nwas changed by another program since it was opened or saved here.\n\n"
                       "Overwrite it with the text of this window?")
            .arg(m_fileName),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

void TEditForm::rememberDiskState()
{
    m_diskStamp = DocumentText::FileStamp::of(m_fileName);
    m_offeredStamp = {};
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        // Writers deliver a change in several steps; look once they are done.
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this,
                [this] { QTimer::singleShot(50, this, &TEditForm::diskFileChanged); });
    }
    if (!m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (m_diskStamp.exists)
        m_watcher->addPath(m_fileName);
}

void TEditForm::diskFileChanged()
{
    // Our own write in progress; its stamp is taken once it is over.
    if (m_fileName == Untitled || !m_diskStamp.exists || m_askingReload || m_writing)
        return;
    // A program that saves by replacing the file makes the watcher lose it.
    if (!m_watcher->files().contains(m_fileName) && QFileInfo::exists(m_fileName))
        m_watcher->addPath(m_fileName);
    const auto now = DocumentText::FileStamp::of(m_fileName);
    if (!now.exists || now == m_diskStamp || now == m_offeredStamp)
        return;
    m_offeredStamp = now;
    // A modified window keeps its text; Save asks before overwriting.
    if (isModified())
        return;
    m_askingReload = true;
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Reload"),
        QStringLiteral("%1\nwas changed by another program.\n\nReload it?").arg(m_fileName),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    m_askingReload = false;
    if (answer != QMessageBox::Yes || isModified())
        return;
    try {
        load(m_fileName);
    } catch (...) {
        TErrorDialog::reportCurrentException(QStringLiteral("Reload"));
    }
}

QString TEditForm::askSavePath()
{
    for (;;) {
        QFileDialog dlg(this, QStringLiteral("Save as"));
        dlg.setObjectName(QStringLiteral("SaveDialog1"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setNameFilter(FileFilter);
        dlg.setDefaultSuffix(QStringLiteral("htm"));
        dlg.setOption(QFileDialog::ReadOnly, false);
        if (m_fileName == Untitled)
            dlg.selectFile(Untitled);
        else
            dlg.selectFile(m_fileName);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return {};
        const QString path = dlg.selectedFiles().constFirst();
        const QFileInfo info(path);
        if (info.exists() && !info.isWritable()) {
            QMessageBox::warning(
                this, QStringLiteral("Save as"),
                QStringLiteral("%1 is read-only.\nChoose another name.").arg(path));
            continue;
        }
        return path;
    }
}

bool TEditForm::saveAs()
{
    const QString path = askSavePath();
    if (path.isEmpty())
        return false;
    const bool sameFile = m_fileName != Untitled && isSameFile(m_fileName, path);
    setFileName(path);
    // Another file now: what was known about the old one's disk state is
    // moot. The same file under its own or another name keeps it, so a change
    // by another program is asked about as on Save.
    if (!sameFile)
        m_diskStamp = {};
    return save();
}

void TEditForm::insertText(const QString &text)
{
    m_editor->insertAtCaret(text);
}

void TEditForm::writeBackup()
{
    if (!isModified()) {
        removeBackup();
        return;
    }
    if (!m_backupDue && !m_backupPath.isEmpty())
        return;
    if (m_backupPath.isEmpty())
        m_backupPath = BackupStore::newPath();
    BackupStore::write(m_backupPath, m_editor->bytes());
    m_backupDue = false;
}

void TEditForm::removeBackup()
{
    if (m_backupPath.isEmpty())
        return;
    QFile::remove(m_backupPath);
    m_backupPath.clear();
}

void TEditForm::setWordWrap(bool on)
{
    m_editor->setWordWrapOn(on);
    if (QAction *a = menuAction(QStringLiteral("WordWrap")))
        a->setChecked(on);
}

void TEditForm::scheduleInfoRefresh()
{
    // The editor reports a change before it moves the caret past new text;
    // refresh once the edit is complete, and once for a burst of changes.
    if (m_infoPending)
        return;
    m_infoPending = true;
    QTimer::singleShot(0, this, [this] {
        m_infoPending = false;
        refreshInfo();
    });
}

void TEditForm::refreshInfo()
{
    TInfo *info = TInfo::current();
    // Counting characters is linear in the text; skip it while nobody looks.
    if (!info || !info->isVisible())
        return;
    DocumentInfoValues v;
    v.paragraph = m_editor->caretParagraph() + 1;
    v.place = m_editor->caretDisplayLine() + 1;
    v.column = m_editor->caretColumn() + 1;
    v.offset = m_editor->caretOffset();
    v.characters = m_editor->characterCount();
    v.lines = m_editor->lineCount();
    info->setValues(v);
}

void TEditForm::refreshCommandStates()
{
    const CommandRegistry &reg = m_frame->commands();
    for (auto it = m_menus.actions.cbegin(); it != m_menus.actions.cend(); ++it)
        it.value()->setEnabled(reg.contains(it.key()));
    for (auto it = m_context.actions.cbegin(); it != m_context.actions.cend(); ++it)
        it.value()->setEnabled(reg.contains(it.key()));
}

void TEditForm::runCommand(const QString &name)
{
    m_frame->commands().run(name, this);
}

void TEditForm::showContextMenu(const QPoint &pos)
{
    m_contextPos = pos;
    Q_EMIT aboutToShowContextMenu(m_contextMenu);
    m_contextMenu->popup(m_editor->mapToGlobal(pos));
}

bool TEditForm::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_editor && e->type() == QEvent::FocusIn)
        m_frame->documentActivated(this);
    return QWidget::eventFilter(watched, e);
}

void TEditForm::closeEvent(QCloseEvent *e)
{
    // Not while the file is being written (a close asked for by the window
    // manager still comes in then).
    if (m_writing) {
        e->ignore();
        return;
    }
    if (isModified()) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Confirm"), QStringLiteral("Save changes to %1?").arg(m_fileName),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer == QMessageBox::Cancel) {
            e->ignore();
            return;
        }
        if (answer == QMessageBox::Yes) {
            try {
                // Cancelling the save dialog keeps the window: closing would
                // throw away text the user just asked to keep.
                if (!save()) {
                    e->ignore();
                    return;
                }
            } catch (...) {
                // A failed save must never lose the text: report and stay open.
                TErrorDialog::reportCurrentException(QStringLiteral("FormCloseQuery"));
                e->ignore();
                return;
            }
        }
    }
    m_backupTimer->stop();
    // Closed as the user chose: the text was saved or deliberately dropped.
    removeBackup();
    e->accept();
}
