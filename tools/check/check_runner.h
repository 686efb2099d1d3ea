#pragma once

#include "tools/check/page_check.h"

#include <QObject>

#include <memory>

class QThread;

// Runs page and folder checks on a worker thread. A new check replaces a
// running one: the old one is told to stop and whatever it still sends is
// dropped, so only the newest check's results ever arrive.
class CheckRunner : public QObject
{
    Q_OBJECT
public:
    explicit CheckRunner(QObject *parent = nullptr);
    // Stops a running check and waits for the worker.
    ~CheckRunner() override;

    // The text as it stands in the editor; path is empty for a page never saved.
    void checkPage(const PageCheck::PageInput &page, const PageCheck::Options &options);
    void checkFolder(const QString &folder, const PageCheck::Options &options);
    void cancel();
    bool isRunning() const { return m_running; }

    // Threads a folder check uses at most.
    static constexpr int MaxThreads = 4;

Q_SIGNALS:
    void started(bool folder);
    // done of total: bytes for a page, files for a folder.
    void progress(qint64 done, qint64 total);
    void fileChecked(const PageCheck::FileReport &report);
    void finished(bool cancelled);

private:
    using Job = std::function<void(const std::atomic<bool> &cancel)>;
    void run(bool folder, Job job);
    // Posts to this object's thread, dropped when a newer check has started.
    void post(quint64 generation, std::function<void()> call);

    QThread *m_thread = nullptr;
    QObject *m_worker = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    quint64 m_generation = 0;
    bool m_running = false;
};
