#pragma once

#include "editor/browser_view.h"

#include <QObject>
#include <QWidget>

class QWebEngineView;

// The browser of the preview and help windows over Qt WebEngine.
class WebEngineBrowserView : public QWidget, public BrowserView
{
    Q_OBJECT
public:
    explicit WebEngineBrowserView(QWidget *parent = nullptr, bool live = false);
    ~WebEngineBrowserView() override;

    QWidget *widget() override { return this; }
    void setEvents(Events events) override;
    void navigate(const QUrl &url) override;
    void back() override;
    void forward() override;
    void refresh() override;
    void stop() override;
    QUrl url() const override;
    QString title() const override;
    double zoomFactor() const override;
    void setZoomFactor(double factor) override;
    void toHtml(std::function<void(const QString &)> done) const override;
    void showLiveContent(const QByteArray &html, const QString &filePath) override;
    void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // The view's own window, and where it is embedded (once first shown).
    QWidget *m_host = nullptr;
    QWidget *m_container = nullptr;
    QWebEngineView *m_view = nullptr;
    Events m_events;
    // Live views: the address the editor's text is served under.
    QUrl m_liveUrl;
    QString m_liveHost;
};

class WebEngineBrowserFactory : public QObject, public BrowserViewFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PagelornBrowserViewFactory_iid)
    Q_INTERFACES(BrowserViewFactory)
public:
    WebEngineBrowserFactory();
    void useSoftwareRendering() override;
    void startEngine() override;
    void startRenderer() override;
    BrowserView *create(QWidget *parent) override;
    BrowserView *createLive(QWidget *parent) override;

private:
    static void prepareEngine();
};
