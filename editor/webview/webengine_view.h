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
    explicit WebEngineBrowserView(QWidget *parent = nullptr);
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

private:
    QWebEngineView *m_view = nullptr;
    Events m_events;
};

class WebEngineBrowserFactory : public QObject, public BrowserViewFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PagelornBrowserViewFactory_iid)
    Q_INTERFACES(BrowserViewFactory)
public:
    BrowserView *create(QWidget *parent) override;
};
