#include "editor/webview/webengine_view.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <unistd.h>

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

} // namespace

WebEngineBrowserView::WebEngineBrowserView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new SingleWindowView(this);
    m_view->setPage(new QWebEnginePage(sharedProfile(), m_view));
    m_view->setObjectName(QStringLiteral("WebBrowser1"));
    layout->addWidget(m_view);
    setFocusProxy(m_view);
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

BrowserView *WebEngineBrowserFactory::create(QWidget *parent)
{
    // Chromium refuses to start its sandbox as root; without this the preview
    // of a root session (containers, rescue systems) stays blank.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return new WebEngineBrowserView(parent);
}
