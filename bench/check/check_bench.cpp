// The page check's figures:
//   - Check Page of a 1 MB and a 10 MB page, on this thread (time to results);
//   - typing in a 10 MB page while its check runs on the worker, as the
//     window does it: the cost of each keystroke (key, restyling, painting)
//     and the longest the window went without answering;
//   - Check Folder on a generated site of N pages (default 5000) whose pages
//     link to pictures and to anchors of each other, local links included.
//
//   pagelorn_check_bench [pages] [--folder-only]
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "shell/frame_form.h"
#include "tools/check/check_runner.h"
#include "tools/check/page_check.h"
#include "tools/check/page_checker.h"
#include "tools/check/problems_panel.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// A page of about `size` bytes: headings with ids, paragraphs linking to
// pictures and to anchors here and in a neighbour page, and a few faults.
QByteArray generatePage(qsizetype size, int number, int pages)
{
    QByteArray out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<title>Page " +
                     QByteArray::number(number) + "</title>\n</head>\n<body>\n";
    const QByteArray next = "p" + QByteArray::number((number + 1) % pages) + ".html";
    for (int i = 0; out.size() < size; ++i) {
        out += "<h2 id=\"s" + QByteArray::number(i) + "\">Section " + QByteArray::number(i) +
               "</h2>\n<p>Some <b>text</b> with <a href=\"#s" + QByteArray::number(i / 2) +
               "\">a link</a>, <a href=\"" + next + "#s0\">the next page</a> and <img src=\"img/" +
               QByteArray::number(i % 4) + ".png\" alt=\"picture\"> more text.</p>\n";
        if (i % 50 == 7)
            out += "<p flavour=\"mint\">An attribute HTML does not know.</p>\n";
        if (i % 50 == 9)
            out += "<p><a href=\"#nowhere\">A broken anchor</a></p>\n";
    }
    return out + "</body>\n</html>\n";
}

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void checkPageDirect(qsizetype size)
{
    PageCheck::PageInput page;
    page.bytes = generatePage(size, 0, 1);
    PageCheck::TargetCache cache;
    QElapsedTimer t;
    t.start();
    const auto report = PageCheck::checkPage(page, {}, cache);
    std::printf("Check Page, %5.1f MB page:            %7.0f ms, %lld problems\n",
                double(page.bytes.size()) / (1 << 20), ms(t),
                static_cast<long long>(report ? report->problems.size() : -1));
}

void typeWhileChecking(TFrameForm &frame)
{
    TEditForm *doc = frame.start1();
    EditorControl *ed = doc->editor();
    ed->setBytes(generatePage(10 << 20, 0, 1));
    doc->editor()->setFocus();
    QCoreApplication::processEvents();
    ed->setSelection(ed->characterCount() - 20, 0);
    QCoreApplication::processEvents();

    // The same typing with no check running, to tell the check's share from
    // the machine's.
    std::vector<double> idle;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(ed, Qt::Key_A);
        QCoreApplication::processEvents();
        idle.push_back(double(t.nsecsElapsed()) / 1e3);
    }
    std::sort(idle.begin(), idle.end());
    std::printf("keystrokes in the 10 MB page with no check running: median %.0f us, 95th "
                "percentile %.0f us\n",
                idle[idle.size() / 2], idle[idle.size() * 95 / 100]);

    PageChecker &checker = PageChecker::of(frame);
    int progressUpdates = 0;
    QObject::connect(checker.runner(), &CheckRunner::progress, [&] { ++progressUpdates; });
    // The longest the event loop went without running a posted call.
    double longestGapMs = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, ms(sinceTick));
        sinceTick.restart();
    });

    QElapsedTimer total;
    total.start();
    QElapsedTimer setup;
    setup.start();
    checker.checkPage(doc);
    const double startMs = ms(setup);
    sinceTick.start();
    ticker.start();
    std::vector<double> keys;
    while (checker.runner()->isRunning()) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(ed, Qt::Key_A);
        QCoreApplication::processEvents();
        keys.push_back(double(t.nsecsElapsed()) / 1e3);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const double resultsMs = ms(total);
    // Let the panel take in its rows.
    while (total.elapsed() < resultsMs + 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ticker.stop();
    std::printf(
        "Check Page command, 10 MB page: start on the UI thread %.1f ms, results in %.0f ms, "
        "%d progress updates, %d rows\n",
        startMs, resultsMs, progressUpdates, checker.panel()->problemCount());
    const auto slowest = std::max_element(keys.begin(), keys.end());
    std::vector<double> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    std::printf("  keystrokes while it ran: %zu, median %.0f us, 95th percentile %.0f us, "
                "slowest %.0f us (key %zd) (goal <= 2000: %s)\n",
                keys.size(), median(keys), sorted.empty() ? 0.0 : sorted[sorted.size() * 95 / 100],
                keys.empty() ? 0.0 : *slowest, keys.empty() ? -1 : slowest - keys.begin(),
                median(keys) <= 2000 ? "met" : "MISSED");
    std::printf("  longest the window went without answering, rows included: %.1f ms\n",
                longestGapMs);
    ed->clearModified();
}

void checkFolder(int pages)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("img"));
    for (int i = 0; i < 3; ++i) // img/3.png is missing on purpose
        QFile(dir.filePath(QStringLiteral("img/%1.png").arg(i))).open(QIODevice::WriteOnly);
    for (int i = 0; i < pages; ++i) {
        QFile f(dir.filePath(QStringLiteral("p%1.html").arg(i)));
        f.open(QIODevice::WriteOnly);
        f.write(generatePage(6000, i, pages));
    }
    CheckRunner runner;
    std::clock_t cpuStart = std::clock();
    int files = 0;
    qint64 problems = 0;
    // A change that makes the check faster must leave its rows as they were.
    QCryptographicHash rows(QCryptographicHash::Sha1);
    const QString root = dir.path();
    QObject::connect(&runner, &CheckRunner::fileChecked, [&](const PageCheck::FileReport &r) {
        ++files;
        problems += r.problems.size();
        QString text = r.path;
        for (const PageCheck::Problem &p : r.problems)
            text += QStringLiteral("\n%1 %2:%3 %4 %5")
                        .arg(PageCheck::severityName(p.severity))
                        .arg(p.line)
                        .arg(p.column)
                        .arg(p.kind, p.message);
        rows.addData(text.remove(root).toUtf8());
    });
    bool done = false;
    QObject::connect(&runner, &CheckRunner::finished, [&] { done = true; });
    QElapsedTimer t;
    t.start();
    runner.checkFolder(dir.path(), {});
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    const double seconds = ms(t) / 1000;
    const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::printf("Check Folder, %d pages of 6 KB: %.2f s, %.0f pages/s (goal >= 500: %s), "
                "%d files with %lld problems\n",
                pages, seconds, pages / seconds, pages / seconds >= 500 ? "met" : "MISSED", files,
                static_cast<long long>(problems));
    // On a machine shared with other work the wall time hides what the check
    // itself costs: pages per second of processor time, all threads together.
    std::printf("  processor time %.2f s: %.0f pages per processor-second, %d threads\n",
                cpuSeconds, pages / cpuSeconds,
                std::clamp(QThread::idealThreadCount(), 1, CheckRunner::MaxThreads));
    std::printf("  rows digest %s\n", rows.result().toHex().constData());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    if (argc > 2 && std::strcmp(argv[2], "--folder-only") == 0) {
        checkFolder(pages);
        return 0;
    }
    checkPageDirect(1 << 20);
    checkPageDirect(10 << 20);
    TFrameForm frame;
    frame.resize(1200, 900);
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame))
        std::fprintf(stderr, "the window was never shown\n");
    typeWhileChecking(frame);
    checkFolder(pages);
    return 0;
}
