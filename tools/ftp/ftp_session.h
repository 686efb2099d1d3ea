#pragma once

#include "tools/ftp/ftp_client.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QThread;

struct FtpUploadFailure
{
    QString path;
    QString reason;
};

struct FtpUploadReport
{
    int uploaded = 0;
    QList<FtpUploadFailure> failures;
    bool cancelled = false;
};

// What an upload sends: dropped files go to the current remote folder, a
// dropped folder goes with everything in it as a folder of its name.
struct FtpUploadPlan
{
    struct Folder
    {
        QString local;
        QString remote; // relative to the current remote folder
    };
    struct File
    {
        QString local;
        QString remoteDir; // relative to the current remote folder; empty: there
        qint64 size = 0;
    };
    QList<Folder> folders; // parents before children
    QList<File> files;
    qint64 totalBytes = 0;

    static FtpUploadPlan make(const QStringList &localPaths);
};

// One FTP connection driven from the user-interface thread. Every operation
// runs, in the order asked, on a worker thread of the session's own; reports,
// listings and progress come back as signals on the thread that made the
// session. The password stays in memory and appears in no report.
class FtpSession : public QObject
{
    Q_OBJECT

public:
    // A folder listing keeps at most this many entries; a list longer than
    // that helps nobody and would only cost memory.
    static constexpr qsizetype kListLimit = 100000;
    // While a listing streams in, its progress is told after each such step.
    static constexpr qsizetype kListReportStep = 50000;

    explicit FtpSession(QObject *parent = nullptr);
    ~FtpSession() override;

    // Logs in, changes to the settings' remote folder and lists it. The
    // settings' required fields must have been checked by the caller.
    void connectToHost(const FtpSettings &settings);
    void disconnectFromHost();
    void refresh();
    void changeDir(const QString &name);
    void removeEntry(const QString &name, bool isDir);
    void renameEntry(const QString &from, const QString &to);
    void makeDir(const QString &name);
    void download(const QString &remoteName, const QString &localPath);

    // Stores the files in the current remote folder, one after another, then
    // lists the folder again. Refused, with the status "File upload in
    // progress!", while another upload runs.
    bool upload(const QStringList &localPaths);

    // Runs a job on the session's connection, after those asked for before;
    // done gets its result back on the session's thread.
    template <typename Result>
    void run(std::function<Result(FtpClient &client)> job, std::function<void(Result)> done)
    {
        post([this, job = std::move(job), done = std::move(done)](FtpClient &client) {
            Result result = job(client);
            report([done, result] { done(result); }, true);
        });
    }
    // Whether connecting lists the folder; on by default.
    void setListOnConnect(bool list) { m_listOnConnect = list; }

    // Stops the running operation and everything already asked for.
    void cancel();

    // Asks about an SFTP host key known_hosts does not hold. The handler runs
    // on the session's own thread while the connection waits; without one
    // such servers are refused.
    void setHostKeyHandler(SshHostKeys::Handler handler) { m_hostKeyHandler = std::move(handler); }

    bool isConnected() const { return m_connected; }
    bool isUploading() const { return m_uploading; }
    bool isBusy() const { return m_pending > 0; }
    QString currentDir() const { return m_dir; }

Q_SIGNALS:
    // A status report, or an error report when isError is set.
    void message(const QString &text, bool isError);
    void connectedChanged(bool connected);
    void listingReady(const QString &dir, const std::shared_ptr<const FtpEntryTable> &entries);
    // Bytes of the whole batch; fileIndex counts from 0.
    void uploadProgress(int fileIndex, int fileCount, qint64 doneBytes, qint64 totalBytes);
    void uploadFinished(const FtpUploadReport &report);
    void busyChanged(bool busy);

private:
    using Job = std::function<void(FtpClient &client)>;
    void post(Job job);
    // Queues fn to run on the session's thread. Reports of jobs asked for
    // before the last disconnect are dropped unless they must always arrive.
    void report(std::function<void()> fn, bool evenAfterDisconnect = false);
    void say(const QString &text, bool isError = false);
    // Lists the current folder from the worker and hands the result over.
    void listFrom(FtpClient &client);
    void uploadPlan(FtpClient &client, const FtpUploadPlan &plan, FtpUploadReport &result);

    QThread *m_thread = nullptr;
    QObject *m_worker = nullptr;         // lives on m_thread
    std::unique_ptr<FtpClient> m_client; // used only on m_thread
    quint64 m_lastJob = 0;
    std::atomic<quint64> m_runningJob{0};
    std::atomic<quint64> m_cancelledUpTo{0};
    int m_pending = 0;
    quint64 m_generation = 0; // counts disconnects; user-interface thread only
    std::atomic<quint64> m_jobGeneration{0};
    bool m_connected = false;
    bool m_uploading = false;
    bool m_listOnConnect = true;
    QString m_dir;
    SshHostKeys::Handler m_hostKeyHandler; // user-interface thread only
    struct HostKeyWait
    {
        std::mutex mutex;
        std::condition_variable answered;
        bool done = false;
        SshHostKeys::Verdict verdict = SshHostKeys::Verdict::Reject;
    };
    std::mutex m_hostKeyMutex;
    std::shared_ptr<HostKeyWait> m_hostKeyWait; // the question the worker waits on
    bool m_closing = false;                     // guarded by m_hostKeyMutex
};
