#include "shell/frame_form.h"

#include "editor/backup_store.h"
#include "editor/document_text.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "scripts/hand_over.h"
#include "shell/accessible_names.h"
#include "shell/app_paths.h"
#include "shell/command_catalogue.h"
#include "shell/error_dialog.h"
#include "shell/errors.h"
#include "shell/info_form.h"
#include "shell/maker.h"
#include "shell/open_dialog.h"
#include "shell/settings_store.h"
#include "shell/startup_dialog.h"
#include "shell/store_binding.h"
#include "shell/toolbar.h"
#include "shell/user_files.h"
#include "shell/window_position_saver.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <sys/stat.h>

namespace {

QPointer<TFrameForm> &frameInstance()
{
    static QPointer<TFrameForm> p;
    return p;
}

const char *const WindowCommands[] = {"Tile", "Cascade", "ArrangeIcons", "MinimizeAll",
                                      "CloseProject"};

} // namespace

TFrameForm::TFrameForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrameForm"));
    frameInstance() = this;
    AccessibleNames::install();
    setWindowTitle(QString::fromLatin1(Maker::FrameCaption));
    setWindowIcon(QIcon(QStringLiteral(":/pagelorn.svg")));
    setAcceptDrops(true);
    resize(1000, 720);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIArea"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    auto *encoding = new QLabel(statusBar());
    encoding->setObjectName(QStringLiteral("EncodingLabel"));
    encoding->setAccessibleName(QStringLiteral("Encoding"));
    statusBar()->addPermanentWidget(encoding);

    // Hidden controls shared between windows.
    m_startEdit = new QLineEdit(QStringLiteral("0"), this);
    m_startEdit->setObjectName(QStringLiteral("Start_Edit"));
    m_projectMemo = new QPlainTextEdit(this);
    m_projectMemo->setObjectName(QStringLiteral("Memo_Project1"));
    m_startupEdit = new QLineEdit(this);
    m_startupEdit->setObjectName(QStringLiteral("StartupEdit"));
    StoreBinding::bind(m_startupEdit, &SettingsStore::frameStore(), SettingKeys::Startup);
    m_edit2 = new QLineEdit(this);
    m_edit2->setObjectName(QStringLiteral("Edit2"));
    m_gem = new QLineEdit(this);
    m_gem->setObjectName(QStringLiteral("gem"));
    m_gem->hide();
    StoreBinding::bind(m_gem, &SettingsStore::frameStore(), SettingKeys::TagChooserCustom);
    m_searchStart = new QPushButton(this);
    m_searchStart->setObjectName(QStringLiteral("Search_Start"));
    connect(m_searchStart, &QPushButton::clicked, this, &TFrameForm::searchStart);
    m_closeAllButton = new QPushButton(this);
    m_closeAllButton->setObjectName(QStringLiteral("Button_CloseAll"));
    connect(m_closeAllButton, &QPushButton::clicked, this, &TFrameForm::closeAll);
    for (const char *name : {"Memo1", "ASP_Memo", "DHTML_Memo"}) {
        auto *memo = new HandOverMemo(QString::fromLatin1(name), this);
        // Line breaks become the document's own on insertion, as for every
        // other text; nothing else is changed.
        connect(memo, &HandOverMemo::handedOver, this, [this](const QString &text) {
            if (text.isEmpty())
                return;
            if (TEditForm *doc = activeDocument())
                doc->insertText(text);
        });
        m_handOverMemos.append(memo);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{m_startEdit, m_projectMemo, m_startupEdit,
                                                       m_edit2, m_searchStart, m_closeAllButton})
        w->hide();

    registerFrameCommands();
    registerAllCommands(*this);

    const auto known = [this](const QString &name) { return m_commands.contains(name); };
    const auto trigger = [this](const QString &name) { runCommand(name); };
    m_frameMenus =
        buildMenus(MenuSpec::load(QStringLiteral(":/menus/frame.txt")), this, trigger, known);
    m_fileMenu = m_frameMenus.menus.value(0);
    m_windowMenu = m_frameMenus.menus.value(1);
    m_windowMenu->setObjectName(QStringLiteral("Window1"));
    connect(m_windowMenu, &QMenu::aboutToShow, this, &TFrameForm::rebuildWindowList);

    m_speedBar = new SpeedBar(trigger, known, this);
    addToolBar(Qt::TopToolBarArea, m_speedBar);
    m_speedBar->restoreLayout(this);
    connect(this, &TFrameForm::documentCountChanged, m_speedBar, &SpeedBar::setDocumentCount);

    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
        if (w)
            documentActivated(qobject_cast<TEditForm *>(w->widget()));
    });
    refreshMenus();
    updateEnabling();
}

TFrameForm::~TFrameForm() = default;

TFrameForm *TFrameForm::instance()
{
    return frameInstance();
}

bool TFrameForm::runCommand(const QString &name)
{
    return m_commands.run(name, activeDocument());
}

TEditForm *TFrameForm::activeDocument() const
{
    QMdiSubWindow *w = m_mdi->currentSubWindow();
    if (!w)
        w = m_mdi->activeSubWindow();
    return w ? qobject_cast<TEditForm *>(w->widget()) : nullptr;
}

QList<TEditForm *> TFrameForm::documents() const
{
    QList<TEditForm *> out;
    for (QMdiSubWindow *w : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (auto *doc = qobject_cast<TEditForm *>(w->widget()))
            out.append(doc);
    return out;
}

HandOverMemo *TFrameForm::handOverMemo(const QString &name) const
{
    for (HandOverMemo *m : m_handOverMemos)
        if (m->objectName() == name)
            return m;
    return nullptr;
}

void TFrameForm::addStartupAction(std::function<void()> action)
{
    m_startupActions.append(std::move(action));
}

void TFrameForm::startUp(bool showStartupDialog)
{
    for (const std::function<void()> &action : std::as_const(m_startupActions))
        action();
    // The info window exists from the start so documents can update it.
    if (!TInfo::current())
        TInfo::createNew(this)->hide();
    if (showStartupDialog) {
        auto *timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("Timer2"));
        timer->setSingleShot(true);
        timer->setInterval(1000);
        connect(timer, &QTimer::timeout, this, [this] { this->showStartupDialog(); });
        timer->start();
    }
}

TEditForm *TFrameForm::createDocument()
{
    auto *doc = new TEditForm(this);
    QMdiSubWindow *sub = m_mdi->addSubWindow(doc);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The window's system menu has shortcuts of its own (Ctrl+W for Close)
    // that would make the document menu's same keys ambiguous, so neither ran.
    QList<QKeySequence> menuKeys;
    for (QAction *a : doc->findChildren<QAction *>())
        if (!a->shortcut().isEmpty())
            menuKeys.append(a->shortcut());
    if (QMenu *system = sub->systemMenu())
        for (QAction *a : system->actions()) {
            const QList<QKeySequence> keys = a->shortcuts();
            if (std::any_of(keys.cbegin(), keys.cend(),
                            [&menuKeys](const QKeySequence &k) { return menuKeys.contains(k); }))
                a->setShortcuts(QList<QKeySequence>());
        }
    connect(doc, &QObject::destroyed, this, [this] {
        // Wait for QMdiArea to drop the sub-window before counting.
        QTimer::singleShot(0, this, [this] {
            refreshMenus();
            updateEnabling();
            showEncoding();
        });
    });
    Q_EMIT documentCreated(doc);
    sub->showMaximized();
    m_mdi->setActiveSubWindow(sub);
    doc->editor()->setFocus();
    documentActivated(doc);
    updateEnabling();
    return doc;
}

void TFrameForm::newDocument()
{
    const QString mode = m_startEdit->text();
    if (mode == QLatin1String("0"))
        start1();
    else if (mode == QLatin1String("1"))
        start2();
}

TEditForm *TFrameForm::start1()
{
    return createDocument();
}

TEditForm *TFrameForm::start2()
{
    TEditForm *doc = createDocument();
    doc->editor()->selectAll(true);
    QString page = m_projectMemo->toPlainText();
    page.replace('\n', QLatin1String("\r\n"));
    doc->insertText(page);
    doc->editor()->clearModified();
    return doc;
}

void TFrameForm::openWithDialog()
{
    const QString path =
        askFileToOpen(this, QString::fromLatin1(PageOpenFilter), QStringLiteral("htm"));
    if (!path.isEmpty())
        openFile(path);
}

TEditForm *TFrameForm::openFile(const QString &path)
{
    // Fails before a window exists when the file cannot be opened.
    const int fd = UserFiles::openForReading(path);
    struct stat st = {};
    ::fstat(fd, &st);
    // A large file is read while its window is already drawn and answers.
    if (st.st_size > EditorControl::PieceLoadBytes) {
        TEditForm *doc = createDocument();
        doc->readAndLoad(path, fd);
        // Its encoding is known once it has been read.
        doc->editor()->whenLoaded(doc, [this] { showEncoding(); });
        showEncoding();
        return doc;
    }
    const QByteArray bytes = UserFiles::readAll(fd, path);
    TEditForm *doc = createDocument();
    doc->load(path, bytes);
    showEncoding();
    return doc;
}

QStringList TFrameForm::backupsInUse() const
{
    QStringList out;
    for (TEditForm *doc : documents())
        if (!doc->backupPath().isEmpty())
            out.append(doc->backupPath());
    return out;
}

void TFrameForm::openBackup()
{
    const QList<BackupStore::Entry> left = BackupStore::leftOver(backupsInUse());
    if (left.isEmpty()) {
        statusBar()->showMessage(QStringLiteral("There is no backup of unsaved text to open."),
                                 10000);
        return;
    }
    recoverBackup(left.constFirst().path);
}

TEditForm *TFrameForm::recoverBackup(const QString &backupPath)
{
    const QByteArray bytes = DocumentText::readFile(backupPath);
    TEditForm *doc = createDocument();
    doc->recoverBackup(backupPath, bytes);
    showEncoding();
    return doc;
}

void TFrameForm::offerLeftBackups()
{
    const QList<BackupStore::Entry> left = BackupStore::leftOver(backupsInUse());
    if (left.isEmpty())
        return;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Backups"),
                    left.size() == 1
                        ? QStringLiteral("One document had unsaved text when Pagelorn last "
                                         "stopped. Open its backup?")
                        : QStringLiteral("%1 documents had unsaved text when Pagelorn last "
                                         "stopped. Open their backups?")
                              .arg(left.size()),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("BackupOffer"));
    QPushButton *open = box.addButton(QStringLiteral("&Open"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("&Later"), QMessageBox::RejectRole);
    QPushButton *discard = box.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
    box.setDefaultButton(open);
    // The start-up dialog stays on top: let it wait until this is answered.
    auto *startupTimer = findChild<QTimer *>(QStringLiteral("Timer2"));
    const bool startupPending = startupTimer && startupTimer->isActive();
    if (startupPending)
        startupTimer->stop();
    box.exec();
    if (startupPending)
        startupTimer->start();
    for (const BackupStore::Entry &e : left) {
        if (box.clickedButton() == discard) {
            QFile::remove(e.path);
        } else if (box.clickedButton() == open) {
            try {
                recoverBackup(e.path);
            } catch (...) {
                TErrorDialog::reportCurrentException(QStringLiteral("Backups"));
            }
        }
    }
}

void TFrameForm::closeProject()
{
    m_startEdit->setText(QStringLiteral("0"));
}

TStartup *TFrameForm::showStartupDialog()
{
    auto *dlg = new TStartup(this, this);
    dlg->show();
    dlg->raise();
    return dlg;
}

void TFrameForm::closeAll()
{
    const QList<QMdiSubWindow *> subs = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (qsizetype i = subs.size() - 1; i >= 0; --i)
        subs[i]->close();
}

void TFrameForm::minimizeAll()
{
    const QList<QMdiSubWindow *> subs = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (qsizetype i = subs.size() - 1; i >= 0; --i)
        subs[i]->showMinimized();
}

void TFrameForm::searchStart()
{
    openFile(m_edit2->text());
}

void TFrameForm::documentActivated(TEditForm *doc)
{
    if (doc && doc != m_shownMenusOf)
        refreshMenus();
    showEncoding();
}

void TFrameForm::showEncoding()
{
    if (auto *label = statusBar()->findChild<QLabel *>(QStringLiteral("EncodingLabel"))) {
        const TEditForm *doc = activeDocument();
        label->setText(doc ? doc->editor()->encodingName() : QString());
    }
}

void TFrameForm::refreshMenus()
{
    TEditForm *doc = activeDocument();
    if (doc && doc == m_shownMenusOf && menuBar()->actions().size() > 2)
        return;
    menuBar()->clear();
    m_shownMenusOf = doc;
    if (doc) {
        for (QMenu *m : doc->menus())
            menuBar()->addMenu(m);
    } else {
        menuBar()->addMenu(m_fileMenu);
    }
    menuBar()->addMenu(m_windowMenu);
}

void TFrameForm::updateEnabling()
{
    const int count = int(documents().size());
    for (const char *name : WindowCommands)
        if (QAction *a = m_frameMenus.actions.value(QString::fromLatin1(name)))
            a->setEnabled(count > 0 && m_commands.contains(QString::fromLatin1(name)));
    if (count != m_documentCount) {
        m_documentCount = count;
        Q_EMIT documentCountChanged(count);
    }
}

void TFrameForm::rebuildWindowList()
{
    for (QAction *a : m_windowListActions) {
        m_windowMenu->removeAction(a);
        a->deleteLater();
    }
    m_windowListActions.clear();
    const QList<QMdiSubWindow *> subs = m_mdi->subWindowList(QMdiArea::CreationOrder);
    if (subs.isEmpty())
        return;
    m_windowListActions.append(m_windowMenu->addSeparator());
    int n = 1;
    for (QMdiSubWindow *sub : subs) {
        auto *a =
            m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(n++).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == m_mdi->currentSubWindow());
        connect(a, &QAction::triggered, this, [this, sub] { m_mdi->setActiveSubWindow(sub); });
        m_windowListActions.append(a);
    }
}

void TFrameForm::registerFrameCommands()
{
    m_commands.add(QStringLiteral("New"), [this](TEditForm *) { newDocument(); });
    m_commands.add(QStringLiteral("Open"), [this](TEditForm *) { openWithDialog(); });
    m_commands.add(QStringLiteral("OpenBackup"), [this](TEditForm *) { openBackup(); });
    m_commands.add(QStringLiteral("CloseProject"), [this](TEditForm *) { closeProject(); });
    m_commands.add(QStringLiteral("StartupDialog"), [this](TEditForm *) { showStartupDialog(); });
    m_commands.add(QStringLiteral("Exit"), [this](TEditForm *) { close(); });
    m_commands.add(QStringLiteral("CloseAll"), [this](TEditForm *) { m_closeAllButton->click(); });
    m_commands.add(QStringLiteral("Tile"), [this](TEditForm *) { m_mdi->tileSubWindows(); });
    m_commands.add(QStringLiteral("Cascade"), [this](TEditForm *) { m_mdi->cascadeSubWindows(); });
    m_commands.add(QStringLiteral("MinimizeAll"), [this](TEditForm *) { minimizeAll(); });
    m_commands.add(QStringLiteral("ArrangeIcons"), [this](TEditForm *) {
        // Line the minimised windows up along the bottom edge.
        int x = 0;
        const int bottom = m_mdi->viewport()->height();
        for (QMdiSubWindow *sub : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
            if (!sub->isMinimized())
                continue;
            sub->move(x, bottom - sub->height());
            x += sub->width();
        }
    });
}

void TFrameForm::closeEvent(QCloseEvent *e)
{
    const QList<QMdiSubWindow *> subs = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *sub : subs) {
        m_mdi->setActiveSubWindow(sub);
        if (!sub->close()) {
            e->ignore();
            return;
        }
    }
    if (TStartup *s = TStartup::current())
        s->close();
    SettingsStore::frameStore().sync();
    m_speedBar->saveLayout(this);
    e->accept();
    QMainWindow::closeEvent(e);
    WindowPositions::saveAll(SettingsStore::positionStore());
}

void TFrameForm::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void TFrameForm::dropEvent(QDropEvent *e)
{
    openDroppedFiles(e->mimeData());
    e->acceptProposedAction();
}

void TFrameForm::openDroppedFiles(const QMimeData *mime)
{
    for (const QUrl &url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        try {
            openFile(url.toLocalFile());
        } catch (...) {
            TErrorDialog::reportCurrentException(QStringLiteral("FormDragDrop"));
        }
    }
}

void TFrameForm::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    if (m_firstShow) {
        m_firstShow = false;
        WindowPositions::restoreAll(SettingsStore::positionStore());
    }
}
