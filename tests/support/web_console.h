#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

// An offscreen browser page for tests that run HTML and look at what its
// scripts did. It keeps the console's messages, uncaught errors included;
// answers alerts, confirmations and prompts itself (they would otherwise wait
// for a user); refuses pop-up windows; and records, without following, every
// navigation away from the loaded file.
namespace pagelorn_test {

class ConsolePage
{
public:
    ConsolePage();
    ~ConsolePage();

    // Writes html to path, loads it and waits for the load to finish; false
    // when writing or loading failed or timed out.
    bool loadFile(const QString &path, const QByteArray &html, int timeoutMs = 30000);
    // Runs a script in the page and waits for its result (invalid when none
    // came in time).
    QVariant run(const QString &script, int timeoutMs = 10000);
    // Waits until the script's result is true; false on timeout.
    bool waitFor(const QString &condition, int timeoutMs = 10000);
    // Lets the page's own timers run for a while, measured by the page's clock.
    bool settle(int pageMs);

    // The console's error messages, as "source:line: text".
    QStringList errors() const;
    // Navigations away from the loaded file, refused.
    QList<QUrl> navigations() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace pagelorn_test
