#include "tools/check/check_runner.h"

#include <QElapsedTimer>
#include <QThread>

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
        PageCheck::TargetCache cache;
        HtmlTidy::Control control;
        control.cancel = &cancel;
        QElapsedTimer sinceProgress;
        sinceProgress.start();
        post(generation, [this, total] { Q_EMIT progress(0, total); });
        for (qint64 i = 0; i < total && !cancel.load(); ++i) {
            const auto report =
                PageCheck::checkFile(listing.pages.at(i), folder, options, cache, control);
            if (report && !report->problems.isEmpty())
                post(generation, [this, r = *report] { Q_EMIT fileChecked(r); });
            // A few updates a second are enough for a progress bar.
            if (sinceProgress.elapsed() >= 50 || i + 1 == total) {
                sinceProgress.restart();
                post(generation, [this, i, total] { Q_EMIT progress(i + 1, total); });
            }
        }
    });
}
