#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>

class QWebEngineView;

// A browser page shown offscreen that records what scripts write to the
// console, uncaught errors included: load a page, poke at it with scripts,
// then look at the messages.
namespace pagelorn_test {

struct ConsoleMessage
{
    enum Level
    {
        Info,
        Warning,
        Error
    } level;
    QString text;
    int line;
    QString source;
};

class ConsolePage
{
public:
    ConsolePage();
    ~ConsolePage();

    // Loads the page and waits for it; false when loading failed or timed out.
    bool load(const QUrl &url, int timeoutMs = 30000);
    // Runs a script in the page and returns its result (waits for it).
    QVariant run(const QString &script, int timeoutMs = 10000);
    // Waits until the script's result is true; false on timeout.
    bool waitFor(const QString &condition, int timeoutMs = 10000);
    // Lets the page's own timers run for a while, measured by the page's clock.
    bool settle(int pageMs);

    const QList<ConsoleMessage> &messages() const;
    // The error messages, as "source:line: text".
    QStringList errors() const;
    void clearMessages();

    QWebEngineView *view() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace pagelorn_test
