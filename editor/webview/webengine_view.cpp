#include "editor/webview/webengine_view.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QHash>
#include <QMimeDatabase>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Links that ask for a new window open in the same view: the preview has no
// tabs and the help window no pop-ups.
class SingleWindowView : public QWebEngineView
{
public:
    using QWebEngineView::QWebEngineView;

protected:
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType) override { return this; }
};

// Every preview and help window shares one profile: one set of renderer
// processes, no disk cache to go stale between edits, nothing kept on disk.
QWebEngineProfile *sharedProfile()
{
    return QWebEngineProfile::defaultProfile();
}

// Live views show the editor's text under this scheme: the page's own address
// is live://<view>/<path of the document>, so a relative address resolves to
// live://<view>/<path in the document's folder>, which is served from disk.
const QByteArray LiveScheme = QByteArrayLiteral("pagelorn-live");
// Larger files are not served: the view is a preview, not a file server.
constexpr qint64 LiveFileLimit = 64 * 1024 * 1024;

struct LiveContent
{
    QString path;
    QByteArray html;
};

QHash<QString, LiveContent> &liveContents()
{
    static QHash<QString, LiveContent> contents;
    return contents;
}

class LiveSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        const QUrl url = job->requestUrl();
        const QString path = url.path(QUrl::FullyDecoded);
        const auto it = liveContents().constFind(url.host());
        if (it == liveContents().constEnd()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        if (path == it->path) {
            reply(job, QByteArrayLiteral("text/html"), it->html);
            return;
        }
        // Only regular files: a FIFO or a device would block the read, and
        // the page could name one.
        struct stat st;
        const QByteArray local = QFile::encodeName(path);
        if (::stat(local.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        if (st.st_size > LiveFileLimit) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const QByteArray data = f.read(LiveFileLimit);
        const QByteArray mime =
            QMimeDatabase().mimeTypeForFileNameAndData(path, data).name().toLatin1();
        reply(job, mime, data);
    }

private:
    static void reply(QWebEngineUrlRequestJob *job, const QByteArray &mime, const QByteArray &data)
    {
        auto *buffer = new QBuffer(job);
        buffer->setData(data);
        buffer->open(QIODevice::ReadOnly);
        job->reply(mime, buffer);
    }
};

void installLiveScheme()
{
    static LiveSchemeHandler *handler = nullptr;
    if (handler)
        return;
    handler = new LiveSchemeHandler(sharedProfile());
    sharedProfile()->installUrlSchemeHandler(LiveScheme, handler);
}

// The page of a live view stays on the editor's text: a link the user clicks
// opens in the system's browser, anything else the page tries is refused;
// either is reported. Frames inside the page load as they would.
class LivePage : public QWebEnginePage
{
public:
    LivePage(QWebEngineProfile *profile, QObject *parent, const QUrl *liveUrl,
             const BrowserView::Events *events)
        : QWebEnginePage(profile, parent), m_liveUrl(liveUrl), m_events(events)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (!isMainFrame || url.adjusted(QUrl::RemoveFragment) == *m_liveUrl)
            return true;
        const bool clicked = type == NavigationTypeLinkClicked;
        if (clicked && url.scheme() != QLatin1String(LiveScheme))
            QDesktopServices::openUrl(url);
        if (m_events->navigationRefused)
            m_events->navigationRefused(url, clicked);
        return false;
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
    // Nobody answers dialogs in a view that refreshes as the user types.
    void javaScriptAlert(const QUrl &, const QString &) override {}
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override
    {
        return false;
    }

private:
    const QUrl *m_liveUrl;
    const BrowserView::Events *m_events;
};

// A page made ahead of its view, whose renderer process starts meanwhile:
// the next plain view takes it.
QWebEnginePage *readyPage = nullptr;

// Runs while the application object is destroyed, before the engine ends.
void releaseReadyPage()
{
    delete std::exchange(readyPage, nullptr);
}

} // namespace

WebEngineBrowserView::WebEngineBrowserView(QWidget *parent, bool live) : QWidget(parent)
{
    // The web engine draws through OpenGL, and a window holding such a widget
    // composes everything it shows through OpenGL from then on: every key
    // typed in the editor would repaint through it. The view lives in a
    // window of its own, embedded here, so the document window keeps its
    // plain backing store. That window has no parent widget: Qt looks for
    // such widgets up the whole parent chain.
    m_host = new QWidget(nullptr, Qt::FramelessWindowHint);
    m_host->setObjectName(QStringLiteral("WebBrowserHost"));
    auto *hostLayout = new QVBoxLayout(m_host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    // Its window must be made for OpenGL from the start: Qt would otherwise
    // make it anew when the engine's widget appears, under the container.
    // A widget that renders to a texture, never shown, tells it so.
    (new QQuickWidget(m_host))->hide();
    m_view = new SingleWindowView(m_host);
    if (live) {
        static int serial = 0;
        m_liveHost = QStringLiteral("view%1").arg(++serial);
        m_view->setPage(new LivePage(sharedProfile(), m_view, &m_liveUrl, &m_events));
    } else {
        QWebEnginePage *page = std::exchange(readyPage, nullptr);
        if (page)
            page->setParent(m_view);
        else
            page = new QWebEnginePage(sharedProfile(), m_view);
        m_view->setPage(page);
    }
    m_view->setObjectName(QStringLiteral("WebBrowser1"));
    // Keys the page leaves unused come back to the view's parent, the window
    // of its own, which is outside the document window: handed on from there.
    m_host->installEventFilter(this);
    // Not a child of this widget: found through here.
    setProperty("webView", QVariant::fromValue<QObject *>(m_view));
    hostLayout->addWidget(m_view);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(m_view, &QWebEngineView::urlChanged, this, [this](const QUrl &url) {
        if (m_events.urlChanged)
            m_events.urlChanged(url);
    });
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (m_events.loadFinished)
            m_events.loadFinished(ok);
    });
}

WebEngineBrowserView::~WebEngineBrowserView()
{
    // The page must go before the view that renders it.
    m_events = {};
    delete m_view->page();
    // Before the container, which would delete the window under the widget.
    delete m_host;
    if (!m_liveHost.isEmpty())
        liveContents().remove(m_liveHost);
}

void WebEngineBrowserView::showEvent(QShowEvent *e)
{
    // Embedded once this widget has its place: moving native windows to
    // another top-level later would make them anew under the container.
    if (!m_container) {
        m_host->winId();
        m_container = QWidget::createWindowContainer(m_host->windowHandle(), this);
        m_container->setObjectName(QStringLiteral("WebBrowserContainer"));
        layout()->addWidget(m_container);
        setFocusProxy(m_container);
        m_host->show();
    }
    QWidget::showEvent(e);
}

bool WebEngineBrowserView::eventFilter(QObject *watched, QEvent *e)
{
    // Keys the page did not use go on to the document window as they would
    // from a widget inside it (Ctrl+Tab to the next document, for one).
    if (watched == m_host && m_container &&
        (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)) {
        QCoreApplication::sendEvent(m_container, e);
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void WebEngineBrowserView::resizeEvent(QResizeEvent *e)
{
    // Not every platform hands the container's size on to the window in it.
    m_host->resize(e->size());
    QWidget::resizeEvent(e);
}

void WebEngineBrowserView::setEvents(Events events)
{
    m_events = std::move(events);
}

void WebEngineBrowserView::navigate(const QUrl &url)
{
    m_view->load(url);
}

void WebEngineBrowserView::back()
{
    m_view->back();
}

void WebEngineBrowserView::forward()
{
    m_view->forward();
}

void WebEngineBrowserView::refresh()
{
    m_view->reload();
}

void WebEngineBrowserView::stop()
{
    m_view->stop();
}

QUrl WebEngineBrowserView::url() const
{
    return m_view->url();
}

QString WebEngineBrowserView::title() const
{
    return m_view->title();
}

double WebEngineBrowserView::zoomFactor() const
{
    return m_view->zoomFactor();
}

void WebEngineBrowserView::setZoomFactor(double factor)
{
    m_view->setZoomFactor(factor);
}

void WebEngineBrowserView::toHtml(std::function<void(const QString &)> done) const
{
    m_view->page()->toHtml(std::move(done));
}

void WebEngineBrowserView::showLiveContent(const QByteArray &html, const QString &filePath)
{
    if (m_liveHost.isEmpty())
        return;
    liveContents().insert(m_liveHost, LiveContent{filePath, html});
    QUrl url;
    url.setScheme(QString::fromLatin1(LiveScheme));
    url.setHost(m_liveHost);
    url.setPath(filePath);
    m_liveUrl = url;
    m_view->load(url);
}

void WebEngineBrowserView::runJavaScript(const QString &script,
                                         std::function<void(const QVariant &)> done)
{
    if (done)
        m_view->page()->runJavaScript(script, std::move(done));
    else
        m_view->page()->runJavaScript(script);
}

WebEngineBrowserFactory::WebEngineBrowserFactory()
{
    // Schemes must be known before the engine starts, which is after this
    // module is loaded: the factory is made first.
    QWebEngineUrlScheme scheme(LiveScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed |
                    QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void WebEngineBrowserFactory::useSoftwareRendering()
{
    // Qt Quick draws the views, and the engine, seeing that it does not use
    // OpenGL, renders the pages in software too.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void WebEngineBrowserFactory::startEngine()
{
    prepareEngine();
    // The shared profile exists only once the engine runs.
    sharedProfile();
}

void WebEngineBrowserFactory::startRenderer()
{
    if (readyPage)
        return;
    readyPage = new QWebEnginePage(sharedProfile());
    // A page starts its renderer once it is first used. Running a script
    // makes it start one for the empty document the page begins with; a load
    // would be reported by the view that takes the page, as if the user had
    // asked for it.
    readyPage->runJavaScript(QStringLiteral("void 0"));
    // Post routines run in the reverse order of their adding: this one before
    // the engine's own, which was added when the engine started.
    static const bool added = (qAddPostRoutine(releaseReadyPage), true);
    Q_UNUSED(added);
}

BrowserView *WebEngineBrowserFactory::createLive(QWidget *parent)
{
    prepareEngine();
    installLiveScheme();
    return new WebEngineBrowserView(parent, true);
}

BrowserView *WebEngineBrowserFactory::create(QWidget *parent)
{
    prepareEngine();
    return new WebEngineBrowserView(parent);
}

void WebEngineBrowserFactory::prepareEngine()
{
    // Chromium refuses to start its sandbox as root; without this the preview
    // of a root session (containers, rescue systems) stays blank.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The engine's start waits until its zygote, the process renderers are
    // forked from, has loaded the engine's libraries: a tenth of a second or
    // more on a loaded machine, with the window not answering. The zygote is
    // there for the sandbox; without one, renderers are started directly.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const bool unsandboxed = qEnvironmentVariableIntValue("QTWEBENGINE_DISABLE_SANDBOX") != 0 ||
                             flags.contains("--no-sandbox");
    if (unsandboxed && !flags.contains("zygote")) {
        flags += flags.isEmpty() ? "--no-zygote" : " --no-zygote";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}
