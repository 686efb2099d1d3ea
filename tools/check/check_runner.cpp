#include "tools/check/check_runner.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

CheckRunner::CheckRunner(QObject *parent)
    : QObject(parent), m_thread(new QThread), m_worker(new QObject),
      m_cancel(std::make_shared<std::atomic<bool>>(false))
{
    qRegisterMetaType<PageCheck::FileReport>();
    m_thread->setObjectName(QStringLiteral("PageCheck"));
    m_worker->moveToThread(m_thread);
    m_thread->start(QThread::LowPriority);
}

CheckRunner::~CheckRunner()
{
    m_cancel->store(true);
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
    delete m_thread;
}

void CheckRunner::cancel()
{
    m_cancel->store(true);
}

void CheckRunner::post(quint64 generation, std::function<void()> call)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, call = std::move(call)] {
            if (generation == m_generation)
                call();
        },
        Qt::QueuedConnection);
}

void CheckRunner::run(bool folder, Job job)
{
    m_cancel->store(true);
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    const quint64 generation = ++m_generation;
    m_running = true;
    Q_EMIT started(folder);
    QMetaObject::invokeMethod(
        m_worker,
        [this, generation, cancel = m_cancel, job = std::move(job)] {
            if (!cancel->load())
                job(*cancel);
            post(generation, [this, cancel] {
                m_running = false;
                Q_EMIT finished(cancel->load());
            });
        },
        Qt::QueuedConnection);
}

void CheckRunner::checkPage(const PageCheck::PageInput &page, const PageCheck::Options &options)
{
    const quint64 generation = m_generation + 1;
    run(false, [this, generation, page, options](const std::atomic<bool> &cancel) {
        PageCheck::TargetCache cache;
        HtmlTidy::Control control;
        control.cancel = &cancel;
        control.progress = [this, generation](qint64 done, qint64 total) {
            post(generation, [this, done, total] { Q_EMIT progress(done, total); });
        };
        const auto report = PageCheck::checkPage(page, options, cache, control);
        if (report && !cancel.load())
            post(generation, [this, r = *report] { Q_EMIT fileChecked(r); });
    });
}

void CheckRunner::checkFolder(const QString &folder, const PageCheck::Options &options)
{
    const quint64 generation = m_generation + 1;
    run(true, [this, generation, folder, options](const std::atomic<bool> &cancel) {
        const PageCheck::FolderListing listing = PageCheck::listPages(folder, &cancel);
        for (const PageCheck::FileReport &note : listing.notes)
            post(generation, [this, note] { Q_EMIT fileChecked(note); });
        const qint64 total = listing.pages.size();
        post(generation, [this, total] { Q_EMIT progress(0, total); });

        // Every core takes blocks of neighbouring pages in turn (a page's
        // links mostly point near it, so its cache finds them); reports are
        // passed on in the folder's order as soon as all before them are.
        constexpr qint64 Block = 64;
        std::atomic<qint64> nextBlock = 0;
        std::mutex mutex;
        std::vector<std::optional<PageCheck::FileReport>> ready(static_cast<std::size_t>(total));
        std::vector<char> filled(static_cast<std::size_t>(total), 0);
        qint64 passedOn = 0;
        qint64 done = 0;
        QElapsedTimer sinceProgress;
        sinceProgress.start();
        const auto work = [&] {
            PageCheck::TargetCache cache;
            HtmlTidy::Control control;
            control.cancel = &cancel;
            for (;;) {
                const qint64 first = nextBlock.fetch_add(Block);
                if (first >= total || cancel.load())
                    return;
                const qint64 last = std::min(total, first + Block);
                cache.willCheck(listing.pages.mid(first, last - first));
                for (qint64 i = first; i < last && !cancel.load(); ++i) {
                    auto report =
                        PageCheck::checkFile(listing.pages.at(i), folder, options, cache, control);
                    const std::lock_guard lock(mutex);
                    ready[std::size_t(i)] = std::move(report);
                    filled[std::size_t(i)] = 1;
                    ++done;
                    for (; passedOn < total && filled[std::size_t(passedOn)]; ++passedOn) {
                        auto &r = ready[std::size_t(passedOn)];
                        if (r && !r->problems.isEmpty())
                            post(generation, [this, r = std::move(*r)] { Q_EMIT fileChecked(r); });
                        r.reset();
                    }
                    // A few updates a second are enough for a progress bar.
                    if (sinceProgress.elapsed() >= 50 || done == total) {
                        sinceProgress.restart();
                        post(generation, [this, d = done, total] { Q_EMIT progress(d, total); });
                    }
                }
            }
        };
        std::vector<std::thread> helpers;
        const int cores = std::clamp(QThread::idealThreadCount(), 1, MaxThreads);
        for (int i = 1; i < cores && total > Block; ++i)
            helpers.emplace_back(work);
        work();
        for (std::thread &t : helpers)
            t.join();
    });
}
