#pragma once

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QUrl>
#include <QWebEnginePage>
#include <QtTest>

#include <memory>
#include <optional>

// An offscreen browser page for tests that run HTML and look at what its
// scripts did: it keeps the console's messages, answers script dialogs itself
// (an alert or prompt would otherwise wait for a user), refuses pop-up windows
// and records, without following, every navigation away from the loaded file.
namespace pagelorn_test {

class ConsolePage : public QWebEnginePage
{
public:
    struct Message
    {
        JavaScriptConsoleMessageLevel level;
        QString text;
        int line;
        QString source;
    };

    using QWebEnginePage::QWebEnginePage;

    QList<Message> messages;
    QStringList dialogs;     // texts of alerts, confirmations and prompts
    QList<QUrl> navigations; // refused navigations away from the file
    QString promptAnswer = QStringLiteral("Visitor");

    // Console errors, each as "line: text".
    QStringList errors() const
    {
        QStringList out;
        for (const Message &m : messages)
            if (m.level == ErrorMessageLevel)
                out.append(QStringLiteral("%1: %2").arg(m.line).arg(m.text));
        return out;
    }

    // Writes html to path, loads it and waits for the load to finish.
    bool loadFile(const QString &path, const QByteArray &html, int timeoutMs = 30000)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(html) != html.size())
            return false;
        f.close();
        QSignalSpy finished(this, &QWebEnginePage::loadFinished);
        load(QUrl::fromLocalFile(path));
        return finished.wait(timeoutMs) && finished.first().first().toBool();
    }

    // Runs a script and waits for its result (invalid when none came in time).
    QVariant run(const QString &script, int timeoutMs = 10000)
    {
        // Shared: a late answer must not write into a returned frame.
        auto answer = std::make_shared<std::optional<QVariant>>();
        runJavaScript(script, [answer](const QVariant &v) { *answer = v; });
        if (!QTest::qWaitFor([answer] { return answer->has_value(); }, timeoutMs))
            return {};
        return **answer;
    }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &text,
                                  int line, const QString &source) override
    {
        messages.append({level, text, line, source});
    }
    void javaScriptAlert(const QUrl &, const QString &text) override { dialogs.append(text); }
    bool javaScriptConfirm(const QUrl &, const QString &text) override
    {
        dialogs.append(text);
        return true;
    }
    bool javaScriptPrompt(const QUrl &, const QString &text, const QString &,
                          QString *result) override
    {
        dialogs.append(text);
        *result = promptAnswer;
        return true;
    }
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (url.isLocalFile() || url.scheme() == QLatin1String("about") || !isMainFrame)
            return true;
        navigations.append(url);
        return false;
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
};

} // namespace pagelorn_test
