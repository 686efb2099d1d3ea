#include "web_console.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtTest>

namespace pagelorn_test {

namespace {

class RecordingPage : public QWebEnginePage
{
public:
    RecordingPage(QWebEngineProfile *profile, QList<ConsoleMessage> *out)
        : QWebEnginePage(profile), m_out(out)
    {
    }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int line, const QString &source) override
    {
        const ConsoleMessage::Level l = level == ErrorMessageLevel     ? ConsoleMessage::Error
                                        : level == WarningMessageLevel ? ConsoleMessage::Warning
                                                                       : ConsoleMessage::Info;
        m_out->append({l, message, line, source});
    }
    // Samples may alert or confirm; a test has nobody to answer them.
    void javaScriptAlert(const QUrl &, const QString &msg) override
    {
        m_out->append({ConsoleMessage::Info, QStringLiteral("alert: ") + msg, 0, {}});
    }
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override
    {
        return false;
    }

private:
    QList<ConsoleMessage> *m_out;
};

} // namespace

struct ConsolePage::Impl
{
    QList<ConsoleMessage> messages;
    QWebEngineProfile profile; // off the record: nothing of the test is kept
    QWebEngineView view;
    RecordingPage *page = nullptr;
};

ConsolePage::ConsolePage() : d(std::make_unique<Impl>())
{
    d->page = new RecordingPage(&d->profile, &d->messages);
    d->page->setParent(&d->view);
    d->page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    d->view.setPage(d->page);
    d->view.resize(800, 600);
    // A shown view: hidden pages get their timers and frames throttled.
    d->view.show();
}

ConsolePage::~ConsolePage()
{
    d->view.setPage(nullptr);
    delete d->page;
}

bool ConsolePage::load(const QUrl &url, int timeoutMs)
{
    QSignalSpy finished(d->page, &QWebEnginePage::loadFinished);
    d->page->load(url);
    if (!finished.wait(timeoutMs))
        return false;
    return finished.first().first().toBool();
}

QVariant ConsolePage::run(const QString &script, int timeoutMs)
{
    QVariant result;
    bool done = false;
    QEventLoop loop;
    d->page->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!done)
        loop.exec();
    return done ? result : QVariant();
}

bool ConsolePage::waitFor(const QString &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (run(QStringLiteral("!!(%1)").arg(condition)).toBool())
            return true;
        QTest::qWait(20);
    }
    return false;
}

bool ConsolePage::settle(int pageMs)
{
    static int serial = 0;
    const QString flag = QStringLiteral("window.__settled%1").arg(++serial);
    run(QStringLiteral("setTimeout(function () { %1 = true; }, %2)").arg(flag).arg(pageMs));
    return waitFor(flag, pageMs + 20000);
}

const QList<ConsoleMessage> &ConsolePage::messages() const
{
    return d->messages;
}

QStringList ConsolePage::errors() const
{
    QStringList out;
    for (const ConsoleMessage &m : d->messages)
        if (m.level == ConsoleMessage::Error)
            out << QStringLiteral("%1:%2: %3").arg(m.source).arg(m.line).arg(m.text);
    return out;
}

void ConsolePage::clearMessages()
{
    d->messages.clear();
}

QWebEngineView *ConsolePage::view() const
{
    return &d->view;
}

} // namespace pagelorn_test
