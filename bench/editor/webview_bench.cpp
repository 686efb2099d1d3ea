// What showing a web view costs the editor, on a real X server (run through
// webview_bench.sh). Prints the cost of a keystroke in a 1 MB page before any
// web view was shown, with its live view open, after the live view was closed
// again and after the "Preview" tab was shown and left; and, for the first
// switch to the "Preview" tab (which loads the web engine), the time until the
// page has loaded and when it first painted content, when the progress sign
// appeared, and the longest time the window did not answer meanwhile, both by
// its own event loop and by keys sent through the X server as a user typing
// would. With --hover MS the pointer rests on the tab for MS milliseconds
// before the switch, as a user's does on its way to click it.
#include "editor/browser_view.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "editor/live_preview/live_preview.h"
#include "editor/preview_pane.h"
#include "shell/frame_form.h"
#include "shell/settings_keys.h"
#include "shell/settings_store.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// Xlib's names that clash with Qt's.
#undef Bool
#undef FocusIn
#undef FocusOut
#undef KeyPress
#undef KeyRelease
#undef None
#undef Status

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

QByteArray generatePage(qsizetype size)
{
    QByteArray out = "<HTML>\r\n<HEAD><TITLE>Bench</TITLE></HEAD>\r\n<BODY>\r\n";
    for (int i = 0; out.size() < size; ++i)
        out += "<DIV CLASS=\"row\"><A HREF=\"page" + QByteArray::number(i) + ".htm\">Link number " +
               QByteArray::number(i) + "</A> some text <!-- note --> <B>bold</B></DIV>\r\n";
    return out + "</BODY>\r\n</HTML>\r\n";
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Microseconds per keystroke typed near the end of the text, each key and
// all it leads to (restyling, painting, the window's flush) done before the
// next; the keys are taken out again afterwards.
std::vector<double> keystrokesUs(TEditForm *doc, int keys)
{
    EditorControl *ed = doc->editor();
    ed->setFocus();
    ed->setSelection(ed->characterCount() - 20, 0);
    QCoreApplication::processEvents();
    std::vector<double> out;
    for (int i = 0; i < keys; ++i) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(ed, Qt::Key_A);
        QCoreApplication::processEvents();
        out.push_back(double(t.nsecsElapsed()) / 1e3);
    }
    for (int i = 0; i < keys; ++i)
        QTest::keyClick(ed, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    return out;
}

void report(const char *what, const std::vector<double> &us)
{
    std::printf("keystroke in 1 MB, %-36s median %6.0f us (goal <= 2000: %s)\n", what, median(us),
                median(us) <= 2000 ? "met" : "MISSED");
}

// Measures the longest stretch in which the event loop did not run, by a
// timer that should fire every few milliseconds.
class StallMeter : public QObject
{
public:
    StallMeter()
    {
        m_timer.setInterval(2);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_timer.start();
    }
    double longestMs()
    {
        m_longest = std::max(m_longest, m_clock.nsecsElapsed() - m_last);
        return double(m_longest) / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// When a widget of the given name was first painted.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(const QString &name) : m_name(name) {}
    void start(const QElapsedTimer *clock)
    {
        m_clock = clock;
        qApp->installEventFilter(this);
    }
    double paintedAtMs() const { return m_at; }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (m_at < 0 && e->type() == QEvent::Paint && watched->objectName() == m_name)
            m_at = double(m_clock->nsecsElapsed()) / 1e6;
        return false;
    }

private:
    QString m_name;
    const QElapsedTimer *m_clock = nullptr;
    double m_at = -1;
};

// Presses Shift (harmless wherever the focus is) every 20 ms through the X
// server from a connection of its own, and measures how late the program
// takes each press: the longest is how long a user typing meanwhile would
// have waited for an answer.
class XKeyProbe : public QObject
{
public:
    using Clock = std::chrono::steady_clock;

    void start()
    {
        qApp->installEventFilter(this);
        m_stop = false;
        m_thread = std::thread([this] { send(); });
    }
    // Returns false when the display could not be opened or keys were lost.
    bool stop()
    {
        m_stop = true;
        m_thread.join();
        // The last presses are still on their way.
        QTest::qWait(300);
        qApp->removeEventFilter(this);
        std::lock_guard lock(m_mutex);
        return m_opened && m_sent.empty();
    }
    double longestMs() const { return m_longest; }
    int answered() const { return m_answered; }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // Each press reaches one window first; then it travels up its widgets.
        if (e->type() != QEvent::KeyPress || !watched->isWindowType() ||
            static_cast<QKeyEvent *>(e)->key() != Qt::Key_Shift)
            return false;
        const auto now = Clock::now();
        std::lock_guard lock(m_mutex);
        if (!m_sent.empty()) {
            const double ms =
                std::chrono::duration<double, std::milli>(now - m_sent.front()).count();
            m_sent.pop_front();
            m_longest = std::max(m_longest, ms);
            ++m_answered;
        }
        return false;
    }

private:
    void send()
    {
        Display *dpy = XOpenDisplay(nullptr);
        m_opened = dpy != nullptr;
        if (!dpy)
            return;
        const KeyCode shift = XKeysymToKeycode(dpy, XK_Shift_L);
        while (!m_stop) {
            {
                std::lock_guard lock(m_mutex);
                m_sent.push_back(Clock::now());
            }
            XTestFakeKeyEvent(dpy, shift, True, CurrentTime);
            XSync(dpy, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            XTestFakeKeyEvent(dpy, shift, False, CurrentTime);
            XSync(dpy, False);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        XCloseDisplay(dpy);
    }

    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_opened = false;
    std::mutex m_mutex;
    std::deque<Clock::time_point> m_sent;
    double m_longest = 0;
    int m_answered = 0;
};

// When the page in the preview first painted content (text, an image), in
// milliseconds after the wall-clock time since, as the page itself reports it
// (Paint Timing); negative when it does not within 10 s. The paint may come
// after the load has finished: the page is asked until it has one.
double firstContentfulPaintMs(TEditForm *doc, qint64 since)
{
    const QString script = QStringLiteral(
        "(() => { const p = performance.getEntriesByName('first-contentful-paint')[0]; "
        "return p ? performance.timeOrigin + p.startTime : -1; })()");
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        double at = -1;
        bool answered = false;
        doc->preview()->browser()->runJavaScript(script, [&](const QVariant &v) {
            at = v.toDouble();
            answered = true;
        });
        if (!QTest::qWaitFor([&] { return answered; }, 10000))
            return -1;
        if (at >= 0)
            return at - double(since);
        QTest::qWait(20);
    }
    return -1;
}

// Moves the pointer through the X server to the middle of the given tab.
bool pointAtTab(QTabWidget *pages, QWidget *tab)
{
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return false;
    QTabBar *bar = pages->tabBar();
    const QPoint at = bar->mapToGlobal(bar->tabRect(pages->indexOf(tab)).center());
    XTestFakeMotionEvent(dpy, -1, at.x(), at.y(), CurrentTime);
    XSync(dpy, False);
    XCloseDisplay(dpy);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "Needs an X server: run bench/editor/webview_bench.sh BUILD_DIR\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    int hoverMs = -1;
    if (const int i = QCoreApplication::arguments().indexOf(QStringLiteral("--hover"));
        i > 0 && i + 1 < argc)
        hoverMs = QCoreApplication::arguments().at(i + 1).toInt();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    {
        QFile f(path);
        const QByteArray page = generatePage(1 << 20);
        if (!f.open(QIODevice::WriteOnly) || f.write(page) != page.size())
            qFatal("cannot write %s", qPrintable(path));
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Pagelorn"));
    // Spelling has benchmarks of its own; here only the web view counts.
    SettingsStore::frameStore().writeBool(QString::fromLatin1(SettingKeys::SpellAsYouType.name),
                                          false);
    TFrameForm frame;
    frame.resize(1200, 800);
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame))
        qFatal("the window was not shown");

    constexpr int Keys = 150;
    TEditForm *doc = frame.openFile(path);
    // Keys sent through the X server go to the window that has the focus.
    frame.activateWindow();
    if (!QTest::qWaitForWindowActive(&frame))
        std::fprintf(stderr, "the window did not get the keyboard focus\n");
    report("no web view shown yet:", keystrokesUs(doc, Keys));

    // The first switch to the Preview tab: the web engine loads meanwhile.
    {
        QTabWidget *pages = doc->pageControl();
        QSignalSpy loaded(doc->preview(), &PreviewPane::loadFinished);
        StallMeter stalls;
        // The sign is painted before the engine loads, while the event loop
        // waits: watch its paint events, not its state.
        PaintWatch sign(QStringLiteral("BrowserStarting"));
        XKeyProbe keys;
        QElapsedTimer t;
        // The window must answer while the pointer rests on the tab too.
        keys.start();
        stalls.start();
        if (hoverMs >= 0) {
            if (!pointAtTab(pages, doc->previewTab()))
                qFatal("cannot move the pointer");
            QTest::qWait(hoverMs);
            std::printf("the pointer rested on the Preview tab for %d ms first\n", hoverMs);
        }
        const qint64 switchedAt = QDateTime::currentMSecsSinceEpoch();
        t.start();
        sign.start(&t);
        pages->setCurrentWidget(doc->previewTab());
        if (loaded.isEmpty() && !loaded.wait(60000))
            std::fprintf(stderr, "the preview did not load\n");
        const double shownMs = double(t.nsecsElapsed()) / 1e6;
        const double stallMs = stalls.longestMs();
        const bool keysOk = keys.stop();
        std::printf("first switch to Preview: page shown after %.0f ms (goal <= 1000: %s)\n",
                    shownMs, shownMs <= 1000 ? "met" : "MISSED");
        std::printf("  the window did not answer for at most %.0f ms meanwhile (goal <= 100: %s)\n",
                    stallMs, stallMs <= 100 ? "met" : "MISSED");
        if (keysOk)
            std::printf(
                "  keys typed meanwhile (%d, through X) were answered after at most %.0f ms "
                "(goal <= 100: %s)\n",
                keys.answered(), keys.longestMs(), keys.longestMs() <= 100 ? "met" : "MISSED");
        else
            std::printf("  keys typed meanwhile did not all arrive (%d answered): no figure\n",
                        keys.answered());
        const double paintedMs = firstContentfulPaintMs(doc, switchedAt);
        if (paintedMs >= 0)
            std::printf("  the page's first paint with content came after %.0f ms (goal <= 1000: "
                        "%s)\n",
                        paintedMs, paintedMs <= 1000 ? "met" : "MISSED");
        else
            std::printf("  the page reported no first paint with content\n");
        if (sign.paintedAtMs() >= 0)
            std::printf("  progress sign painted after %.0f ms\n", sign.paintedAtMs());
        else
            std::printf("  no progress sign was seen\n");
        pages->setCurrentWidget(doc->editor());
        QCoreApplication::processEvents();
    }
    report("after a Preview was shown:", keystrokesUs(doc, Keys));

    LivePreview::toggle(doc);
    {
        QSignalSpy loaded(LivePreview::of(doc), &LivePreview::refreshed);
        if (!loaded.wait(60000))
            std::fprintf(stderr, "the live view did not load\n");
    }
    // Batches, each after the refresh the last one caused has finished.
    std::vector<double> live;
    for (int round = 0; round < 6; ++round) {
        const std::vector<double> us = keystrokesUs(doc, 25);
        live.insert(live.end(), us.begin(), us.end());
        QSignalSpy refreshed(LivePreview::of(doc), &LivePreview::refreshed);
        refreshed.wait(20000);
    }
    report("live view open:", live);
    LivePreview::toggle(doc);
    QCoreApplication::processEvents();
    report("live view closed again:", keystrokesUs(doc, Keys));
    doc->editor()->clearModified();
    return 0;
}
