#include "editor/preview_pane.h"

#include "editor/browser_module.h"
#include "editor/browser_view.h"
#include "editor/doc_source_form.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "editor/preview_rules.h"
#include "shell/app_paths.h"
#include "shell/error_dialog.h"
#include "shell/frame_form.h"
#include "shell/maker.h"
#include "shell/open_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString FirstAddress = QStringLiteral("http://");
const QString SearchPage = QStringLiteral("https://duckduckgo.com/");
const QString QuickEmailCommand = QStringLiteral("QuickEmail");

struct Button
{
    const char *name;
    const char *hint;
    void (PreviewPane::*run)();
};

// Toolbar order. The buttons carry only icons; the hints name them.
const Button Buttons[] = {
    {"Goback", "Goback", &PreviewPane::goBack},
    {"GoForward", "GoForward", &PreviewPane::goForward},
    {"Stop", "Stop", &PreviewPane::stop},
    {"Reload", "Reload", &PreviewPane::reload},
    {"Home", "Home", &PreviewPane::home},
    {"Search", "Search", &PreviewPane::search},
    {"Open", "Open", &PreviewPane::open},
    {"GoTo", "Go to...", &PreviewPane::goTo},
    {"FontSize", "Font size", &PreviewPane::fontSize},
    {"ViewSource", "View Source - You can not view the source of your active documents",
     &PreviewPane::viewSource},
    {"Email", "Email", &PreviewPane::email},
};

// The browser is a foreign component: whatever goes wrong inside it must not
// take the document window down, and leaves the preview as it was.
template <typename F> void guarded(F f) noexcept
{
    try {
        f();
    } catch (const std::exception &e) {
        qWarning("Browser call failed: %s", e.what());
    } catch (...) {
        qWarning("Browser call failed");
    }
}

// Runs a button's work; what it throws goes to the error dialog.
template <typename F> void reporting(const char *where, F f)
{
    try {
        f();
    } catch (...) {
        TErrorDialog::reportCurrentException(QString::fromLatin1(where));
    }
}

} // namespace

PreviewPane::PreviewPane(TEditForm *doc, QWidget *parent)
    : QWidget(parent), m_doc(doc), m_history({FirstAddress, QString::fromLatin1(Maker::HomePage)}),
      m_home(QString::fromLatin1(Maker::HomePage)), m_search(SearchPage)
{
    setObjectName(QStringLiteral("Preview"));
    auto *outer = new QVBoxLayout(parent);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(this);
    connect(doc->pageControl(), &QTabWidget::currentChanged, this, &PreviewPane::pageChanged);
    // The pointer over the tab is the first sign that the user wants the
    // preview: the browser gets ready from then on, not from the click.
    QTabBar *tabs = doc->pageControl()->tabBar();
    tabs->setAttribute(Qt::WA_Hover);
    tabs->installEventFilter(this);
}

PreviewPane::~PreviewPane()
{
    // The browser outlives this object's members while QObject deletes the
    // children: it must not call back into a half-destroyed pane.
    if (m_browserWidget)
        m_browser->setEvents({});
}

QAction *PreviewPane::button(const QString &name) const
{
    return m_toolBar ? m_toolBar->findChild<QAction *>(name) : nullptr;
}

void PreviewPane::pageChanged(int index)
{
    if (m_doc->pageControl()->widget(index) == parentWidget())
        startBrowser();
    if (!m_browser)
        return;
    reporting("PageControl2Change", [this] { showDocument(); });
    updateButtons();
}

void PreviewPane::startBrowser()
{
    if (m_buildTried)
        return;
    m_buildTried = true;
    buildUi();
    showStarting();
    // The buttons that need the browser wait for it.
    updateButtons();
    if (browserReady()) {
        // Made ready for an earlier browser, or while the pointer was on the
        // tab: the view is quickly made.
        createBrowser();
        return;
    }
    // The first browser of the run: the window keeps answering while it gets
    // ready (see prepareBrowser), and the view is made a turn later.
    m_creating = true;
    prepareBrowser(this, [this] {
        QTimer::singleShot(0, this, [this] {
            createBrowser();
            m_creating = false;
            if (!m_browser)
                return;
            if (!m_pendingAddress.isNull())
                navigateTyped(std::exchange(m_pendingAddress, QString()));
            else
                reporting("PageControl2Change", [this] { showDocument(); });
            updateButtons();
        });
    });
}

void PreviewPane::prepare()
{
    if (!m_buildTried)
        prepareBrowser(this, {});
}

bool PreviewPane::ensureBuilt()
{
    if (!m_buildTried)
        startBrowser();
    return m_browser != nullptr;
}

void PreviewPane::createBrowser()
{
    try {
        m_browser = createBrowserView(this);
    } catch (...) {
        failBrowser();
        return;
    }
    m_browserWidget = m_browser->widget();
    layout()->addWidget(m_browserWidget);
    BrowserView::Events events;
    events.urlChanged = [this](const QUrl &) { updateButtons(); };
    events.loadFinished = [this](bool ok) { afterNavigate(ok); };
    m_browser->setEvents(std::move(events));
    updateButtons();
}

void PreviewPane::failBrowser()
{
    delete m_starting;
    m_creating = false;
    TErrorDialog::reportCurrentException(QStringLiteral("PreviewCreate"));
    auto *failed = new QLabel(QStringLiteral("The web browser could not be started."), this);
    failed->setAlignment(Qt::AlignCenter);
    layout()->addWidget(failed);
}

void PreviewPane::showStarting()
{
    // Loading the web engine takes a second or more the first time: the
    // user sees that it is coming, not a blank tab.
    m_starting = new QWidget(this);
    m_starting->setObjectName(QStringLiteral("BrowserStarting"));
    auto *row = new QHBoxLayout(m_starting);
    auto *label = new QLabel(QStringLiteral("Starting the web browser..."), m_starting);
    auto *bar = new QProgressBar(m_starting);
    bar->setRange(0, 0);
    bar->setMaximumWidth(200);
    row->addStretch();
    row->addWidget(label);
    row->addWidget(bar);
    row->addStretch();
    layout()->addWidget(m_starting);
    m_starting->show();
}

void PreviewPane::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("PreviewToolBar"));
    m_toolBar->setIconSize(QSize(20, 20));
    for (const Button &b : Buttons) {
        const QString name = QString::fromLatin1(b.name);
        auto *a = m_toolBar->addAction(
            QIcon(QStringLiteral(":/editor/preview/%1.svg").arg(name.toLower())),
            QString::fromLatin1(b.hint));
        a->setObjectName(name);
        a->setToolTip(QString::fromLatin1(b.hint));
        a->setStatusTip(QString::fromLatin1(b.hint));
        const auto run = b.run;
        connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
    }
    m_urls = new QComboBox(this);
    m_urls->setObjectName(QStringLiteral("URLs"));
    m_urls->setAccessibleName(QStringLiteral("Address"));
    m_urls->setEditable(true);
    m_urls->setInsertPolicy(QComboBox::NoInsert);
    m_urls->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_urls->setMinimumContentsLength(30);
    m_urls->completer()->setCompletionMode(QCompleter::InlineCompletion);
    // The combo box takes the keys and hands them to its line edit directly,
    // past any filter there: Enter must be caught on the combo box itself.
    m_urls->installEventFilter(this);
    connect(m_urls, &QComboBox::activated, this, [this](int index) {
        // A choice from the list is not typed: it reorders nothing.
        navigate(PreviewRules::addressToUrl(m_urls->itemText(index)));
    });
    m_toolBar->addWidget(m_urls);
    layout->addWidget(m_toolBar);
    m_toolBar->show();
    syncAddressBox();
}

bool PreviewPane::eventFilter(QObject *watched, QEvent *e)
{
    QTabBar *tabs = m_doc->pageControl()->tabBar();
    if (watched == tabs && (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverMove)) {
        const int index = tabs->tabAt(static_cast<QHoverEvent *>(e)->position().toPoint());
        if (index >= 0 && m_doc->pageControl()->widget(index) == parentWidget())
            prepare();
        return false;
    }
    if (m_urls && watched == m_urls && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            navigateTyped(m_urls->currentText());
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

QString PreviewPane::previewTarget() const
{
    return m_doc->fileName() == TEditForm::Untitled ? AppPaths::previewFile() : m_doc->fileName();
}

void PreviewPane::showDocument()
{
    // A named document is shown as last saved; an untitled one through a
    // scratch copy of the editor's text.
    const QString target = previewTarget();
    if (m_doc->fileName() == TEditForm::Untitled)
        AppPaths::writePrivateFile(target, m_doc->editor()->bytes());
    navigate(QUrl::fromLocalFile(target));
}

bool PreviewPane::navigate(const QUrl &url)
{
    if (!m_browser || !url.isValid())
        return false;
    // A file that is not there would replace the page by an error page.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return false;
    guarded([&] { m_browser->navigate(url); });
    return true;
}

void PreviewPane::navigateTyped(const QString &address)
{
    if (!ensureBuilt()) {
        // Taken up once the browser is there.
        if (m_creating)
            m_pendingAddress = address;
        return;
    }
    m_history.beginTypedNavigation();
    if (!navigate(PreviewRules::addressToUrl(address)))
        m_history.cancelTypedNavigation();
}

void PreviewPane::afterNavigate(bool ok)
{
    QUrl url;
    guarded([&] { url = m_browser->url(); });
    // A failed or stopped load is not worth a place in the list.
    if (!ok)
        m_history.cancelTypedNavigation();
    m_history.afterNavigate(PreviewRules::addressText(url));
    // The browser has shown its first page.
    delete m_starting;
    syncAddressBox();
    updateButtons();
    Q_EMIT loadFinished(ok);
}

void PreviewPane::syncAddressBox()
{
    if (!m_urls)
        return;
    QStringList shown;
    for (int i = 0; i < m_urls->count(); ++i)
        shown << m_urls->itemText(i);
    if (shown != m_history.addresses()) {
        m_urls->clear();
        m_urls->addItems(m_history.addresses());
    }
    m_urls->setEditText(m_history.currentAddress());
}

void PreviewPane::updateButtons()
{
    if (!m_toolBar)
        return;
    button(QStringLiteral("Goback"))->setEnabled(m_history.canGoBack());
    button(QStringLiteral("GoForward"))->setEnabled(m_history.canGoForward());
    button(QStringLiteral("Email"))
        ->setEnabled(m_doc->frame()->commands().contains(QuickEmailCommand));
    QUrl shown;
    if (m_browser)
        guarded([&] { shown = m_browser->url(); });
    button(QStringLiteral("ViewSource"))
        ->setEnabled(m_browser && PreviewRules::viewSourceEnabled(shown, AppPaths::previewFile()));
    for (const char *name : {"Reload", "Stop", "Home", "Search", "Open", "GoTo", "FontSize"})
        button(QString::fromLatin1(name))->setEnabled(m_browser != nullptr);
}

void PreviewPane::open()
{
    if (!ensureBuilt())
        return;
    const QString path =
        askFileToOpen(this, QString::fromLatin1(PageOpenFilter), QStringLiteral("htm"));
    if (path.isEmpty())
        return;
    m_history.beginTypedNavigation();
    if (!navigate(QUrl::fromLocalFile(path)))
        m_history.cancelTypedNavigation();
}

void PreviewPane::reload()
{
    if (!ensureBuilt())
        return;
    reporting("ReloadClick", [this] {
        // For a named document this saves the edits into its file but leaves
        // the document marked modified: the user did not ask to save. A file
        // another program changed is overwritten only when the user agrees.
        if (m_doc->fileName() == TEditForm::Untitled)
            AppPaths::writePrivateFile(previewTarget(), m_doc->editor()->bytes());
        else if (!m_doc->writeOwnFile())
            return;
        guarded([this] { m_browser->refresh(); });
    });
}

void PreviewPane::goForward()
{
    if (!m_browser || !m_history.goForward())
        return;
    guarded([this] { m_browser->forward(); });
    updateButtons();
}

void PreviewPane::goBack()
{
    if (!m_browser || !m_history.goBack())
        return;
    guarded([this] { m_browser->back(); });
    updateButtons();
}

void PreviewPane::goTo()
{
    if (m_urls)
        m_home = m_urls->currentText();
    home();
}

void PreviewPane::stop()
{
    if (m_browser)
        guarded([this] { m_browser->stop(); });
}

void PreviewPane::search()
{
    navigate(PreviewRules::addressToUrl(m_search.isEmpty() ? SearchPage : m_search));
}

void PreviewPane::home()
{
    navigate(m_home.isEmpty() ? QUrl(QStringLiteral("about:blank"))
                              : PreviewRules::addressToUrl(m_home));
}

void PreviewPane::email()
{
    m_doc->frame()->commands().run(QuickEmailCommand, m_doc);
}

void PreviewPane::fontSize()
{
    if (!m_browser)
        return;
    using namespace PreviewRules::Zoom;
    guarded([this] {
        const int next = nextStep(stepForFactor(m_browser->zoomFactor()));
        m_browser->setZoomFactor(factorForStep(next));
    });
}

void PreviewPane::viewSource()
{
    if (!m_browser)
        return;
    TDocSourceFrm *source = TDocSourceFrm::instance(m_doc->frame());
    source->showEmpty();
    QUrl shown;
    guarded([&] { shown = m_browser->url(); });
    if (shown.isLocalFile()) {
        reporting("ViewSourceClick", [&] { source->showFile(shown.toLocalFile()); });
        return;
    }
    // A page from the net has no file: show what the browser holds.
    QPointer<TDocSourceFrm> target = source;
    guarded([&] {
        m_browser->toHtml([target](const QString &html) {
            if (target)
                target->showText(html);
        });
    });
}
