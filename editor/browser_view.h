#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>

#include <functional>

class QWidget;

// What the program asks of an embedded web browser. The implementation lives
// in a module loaded on first use (see browser_module.h), so the program
// starts without mapping the web engine. Nothing here may throw.
class BrowserView
{
public:
    struct Events
    {
        std::function<void(const QUrl &)> urlChanged;
        std::function<void(bool ok)> loadFinished;
        // Live views only: a navigation away from the page that was refused.
        std::function<void(const QUrl &, bool userClicked)> navigationRefused = {};
    };

    virtual ~BrowserView() = default;

    // The browser's widget; deleting it deletes this object.
    virtual QWidget *widget() = 0;
    virtual void setEvents(Events events) = 0;

    virtual void navigate(const QUrl &url) = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void refresh() = 0;
    virtual void stop() = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    virtual double zoomFactor() const = 0;
    virtual void setZoomFactor(double factor) = 0;
    // The page as the browser holds it now (asynchronous).
    virtual void toHtml(std::function<void(const QString &)> done) const = 0;

    // Live views only. Shows html as if it were the file at filePath (which
    // need not exist): relative addresses resolve in its folder, and only
    // regular files are read from there. Nothing is written anywhere.
    virtual void showLiveContent(const QByteArray &html, const QString &filePath) = 0;
    // Runs a script in the page; done (if any) gets its result later, or
    // never when the page does not answer.
    virtual void runJavaScript(const QString &script,
                               std::function<void(const QVariant &)> done) = 0;
};

// The module's entry point.
class BrowserViewFactory
{
public:
    virtual ~BrowserViewFactory() = default;
    // Draw the views in software instead of through OpenGL; before the
    // engine starts.
    virtual void useSoftwareRendering() = 0;
    // Starts the engine, which creating the first view would otherwise do.
    virtual void startEngine() = 0;
    // Starts a renderer process for the next view that create() makes, so
    // that its first page does not wait for one. Once the engine runs.
    virtual void startRenderer() = 0;
    virtual BrowserView *create(QWidget *parent) = 0;
    // A view that shows the editor's text and never leaves it: navigations
    // away are refused and reported, pop-ups are refused.
    virtual BrowserView *createLive(QWidget *parent) = 0;
};

#define PagelornBrowserViewFactory_iid "org.pagelorn.BrowserViewFactory/4"
Q_DECLARE_INTERFACE(BrowserViewFactory, PagelornBrowserViewFactory_iid)
