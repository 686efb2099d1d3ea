#include "web_console.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtTest>

#include <optional>

namespace pagelorn_test {

namespace {

struct Record
{
    QStringList errors;
    QList<QUrl> navigations;
};

class RecordingPage : public QWebEnginePage
{
public:
    RecordingPage(QWebEngineProfile *profile, Record *out) : QWebEnginePage(profile), m_out(out) {}

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int line, const QString &source) override
    {
        if (level == ErrorMessageLevel)
            m_out->errors.append(QStringLiteral("%1:%2: %3").arg(source).arg(line).arg(message));
    }
    // Nobody is there to answer: alerts are taken as read, confirmations
    // as yes, prompts as a name typed.
    void javaScriptAlert(const QUrl &, const QString &) override {}
    bool javaScriptConfirm(const QUrl &, const QString &) override { return true; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *result) override
    {
        *result = QStringLiteral("Visitor");
        return true;
    }
    // Pages under test must not reach the network; frames inside the page
    // still load.
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (url.isLocalFile() || url.scheme() == QLatin1String("about") || !isMainFrame)
            return true;
        m_out->navigations.append(url);
        return false;
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

private:
    Record *m_out;
};

} // namespace

struct ConsolePage::Impl
{
    Record record;
    QWebEngineProfile profile; // off the record: nothing of the test is kept
    QWebEngineView view;
    RecordingPage *page = nullptr;
};

ConsolePage::ConsolePage() : d(std::make_unique<Impl>())
{
    d->page = new RecordingPage(&d->profile, &d->record);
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

bool ConsolePage::loadFile(const QString &path, const QByteArray &html, int timeoutMs)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(html) != html.size())
        return false;
    f.close();
    QSignalSpy finished(d->page, &QWebEnginePage::loadFinished);
    d->page->load(QUrl::fromLocalFile(path));
    return finished.wait(timeoutMs) && finished.first().first().toBool();
}

QVariant ConsolePage::run(const QString &script, int timeoutMs)
{
    // Shared: a late answer must not write into a returned frame.
    auto answer = std::make_shared<std::optional<QVariant>>();
    d->page->runJavaScript(script, [answer](const QVariant &v) { *answer = v; });
    if (!QTest::qWaitFor([answer] { return answer->has_value(); }, timeoutMs))
        return {};
    return **answer;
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

QStringList ConsolePage::errors() const
{
    return d->record.errors;
}

QList<QUrl> ConsolePage::navigations() const
{
    return d->record.navigations;
}

} // namespace pagelorn_test
