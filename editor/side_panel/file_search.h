#pragma once

#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QThread;

namespace FileSearch {

// File masks separated by ";" ("*.htm;*.html"), with "*" and "?", compared
// without regard to ASCII case. "*.*" matches every name, dot or not.
class Mask
{
public:
    explicit Mask(const QString &mask);
    bool matches(const char *name, std::size_t length) const;
    bool matches(const QString &name) const;

private:
    std::vector<std::string> m_globs;
};

// The "Directory" text made absolute and ended with "/"; the current
// directory when the text is empty.
QString startDirectory(const QString &directoryText);

struct Callbacks
{
    std::function<void(const QString &path)> found;
    // After each folder, so a caller can pass on what it has collected.
    std::function<void()> folderDone;
};

// Depth first: in each folder the matching files (folders excluded) sorted
// case-insensitively by path, then each subfolder in the same order. Symbolic
// links to folders are not followed, so a link loop cannot trap the search.
// A folder that cannot be read is skipped silently.
void run(const QString &startDir, const QString &mask, const Callbacks &callbacks,
         const std::atomic<bool> *cancel = nullptr);

} // namespace FileSearch

// Runs searches on a worker thread, one after another in the order they were
// asked for, and streams the hits back in batches so the window never waits.
class FileSearcher : public QObject
{
    Q_OBJECT
public:
    explicit FileSearcher(QObject *parent = nullptr);
    // Stops a running search and waits for the worker.
    ~FileSearcher() override;

    void start(const QString &directoryText, const QString &mask);
    bool isBusy() const { return m_pending > 0; }

    // A batch is passed on at least this often while hits keep coming.
    static constexpr int BatchIntervalMs = 50;

Q_SIGNALS:
    void found(const QStringList &paths);
    // Once per start(), after its last batch.
    void finished();

private:
    QThread *m_thread = nullptr;
    QObject *m_worker = nullptr; // lives on m_thread; searches run in its context
    std::shared_ptr<std::atomic<bool>> m_cancel;
    int m_pending = 0;
};
