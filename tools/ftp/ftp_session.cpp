#include "tools/ftp/ftp_session.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

FtpSession::FtpSession(QObject *parent) : QObject(parent), m_client(std::make_unique<FtpClient>())
{
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("ftp"));
    m_worker = new QObject;
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_client->setAbortCheck([this] { return m_runningJob.load() <= m_cancelledUpTo.load(); });
    // The worker waits for the answer, which is asked on this object's thread.
    // The worker waits for the answer, which is asked on this object's
    // thread; a session going away answers Reject, so neither thread waits
    // for the other for ever.
    m_client->setHostKeyHandler([this](const SshHostKeys::Question &question) {
        auto wait = std::make_shared<HostKeyWait>();
        {
            std::lock_guard lock(m_hostKeyMutex);
            if (m_closing)
                return SshHostKeys::Verdict::Reject;
            m_hostKeyWait = wait;
        }
        QMetaObject::invokeMethod(
            this,
            [this, question, wait] {
                SshHostKeys::Verdict verdict = SshHostKeys::Verdict::Reject;
                if (m_hostKeyHandler)
                    verdict = m_hostKeyHandler(question);
                std::lock_guard lock(wait->mutex);
                if (!wait->done) {
                    wait->verdict = verdict;
                    wait->done = true;
                }
                wait->answered.notify_all();
            },
            Qt::QueuedConnection);
        std::unique_lock lock(wait->mutex);
        wait->answered.wait(lock, [&] { return wait->done; });
        const SshHostKeys::Verdict verdict = wait->verdict;
        lock.unlock();
        std::lock_guard guard(m_hostKeyMutex);
        m_hostKeyWait.reset();
        return verdict;
    });
    m_thread->start();
}

FtpSession::~FtpSession()
{
    cancel();
    {
        std::lock_guard lock(m_hostKeyMutex);
        m_closing = true;
        if (m_hostKeyWait) {
            std::lock_guard waitLock(m_hostKeyWait->mutex);
            m_hostKeyWait->done = true; // the verdict stays Reject
            m_hostKeyWait->answered.notify_all();
        }
    }
    QMetaObject::invokeMethod(m_worker, [client = m_client.get()] { client->close(); });
    m_thread->quit();
    m_thread->wait();
}

void FtpSession::post(Job job)
{
    const quint64 id = ++m_lastJob;
    const quint64 generation = m_generation;
    if (m_pending++ == 0)
        Q_EMIT busyChanged(true);
    QMetaObject::invokeMethod(m_worker, [this, id, generation, job = std::move(job)] {
        m_runningJob = id;
        m_jobGeneration = generation;
        if (id > m_cancelledUpTo.load())
            job(*m_client);
        report(
            [this] {
                if (--m_pending == 0)
                    Q_EMIT busyChanged(false);
            },
            true);
    });
}

void FtpSession::report(std::function<void()> fn, bool evenAfterDisconnect)
{
    const quint64 generation = m_jobGeneration.load();
    QMetaObject::invokeMethod(
        this,
        [this, generation, evenAfterDisconnect, fn = std::move(fn)] {
            if (evenAfterDisconnect || generation == m_generation)
                fn();
        },
        Qt::QueuedConnection);
}

void FtpSession::say(const QString &text, bool isError)
{
    report([this, text, isError] { Q_EMIT message(text, isError); });
}

void FtpSession::listFrom(FtpClient &client)
{
    const QString dir = client.currentDir();
    say(QStringLiteral("Transferring data for ") + dir);
    auto table = std::make_shared<FtpEntryTable>(kListLimit);
    qsizetype reported = 0;
    const bool listed = client.list(*table, [&](const FtpEntryTable &t) {
        // A huge folder takes a while; say how far it has got.
        if (t.seen() - reported < kListReportStep)
            return;
        reported = t.seen() - t.seen() % kListReportStep;
        say(FtpListing::progressText(dir, reported));
    });
    if (!listed) {
        say(QStringLiteral("Could not list %1 (%2)").arg(dir, client.errorString()), true);
        return;
    }
    report([this, dir, entries = std::shared_ptr<const FtpEntryTable>(table)] {
        m_dir = dir;
        Q_EMIT listingReady(dir, entries);
    });
    say(FtpListing::completedText(table->totalBytes(), table->fileCount()));
    if (table->isCapped())
        say(FtpListing::cappedText(table->seen(), table->size()));
}

void FtpSession::connectToHost(const FtpSettings &settings)
{
    if (m_connected)
        disconnectFromHost();
    say(QStringLiteral("Connecting to ") + settings.host);
    post([this, settings](FtpClient &client) {
        FtpSettings login = settings;
        login.remoteDir.clear();
        if (!client.open(login)) {
            say(QStringLiteral("Could not connect to %1 (%2)")
                    .arg(settings.host, client.errorString()),
                true);
            client.close();
            say(QStringLiteral("Not connected"));
            return;
        }
        report([this] {
            m_connected = true;
            Q_EMIT connectedChanged(true);
        });
        say(QStringLiteral("Connected to ") + settings.host);
        if (!client.notice().isEmpty())
            say(client.notice(), true);
        if (!settings.remoteDir.isEmpty() && !client.changeDir(settings.remoteDir)) {
            say(QStringLiteral("Could not change to %1 (%2)")
                    .arg(settings.remoteDir, client.errorString()),
                true);
            return;
        }
        if (m_listOnConnect)
            listFrom(client);
    });
}

void FtpSession::disconnectFromHost()
{
    // Whatever was asked for before ends now, and its reports are dropped.
    cancel();
    ++m_generation;
    post([](FtpClient &client) { client.close(); });
    const bool was = m_connected;
    m_connected = false;
    m_dir.clear();
    if (was)
        Q_EMIT connectedChanged(false);
    Q_EMIT message(QStringLiteral("Not connected"), false);
}

void FtpSession::refresh()
{
    if (!m_connected)
        return;
    post([this](FtpClient &client) { listFrom(client); });
}

void FtpSession::changeDir(const QString &name)
{
    post([this, name](FtpClient &client) {
        if (!client.changeDir(name)) {
            say(QStringLiteral("Could not change to directory %1 (%2)")
                    .arg(name, client.errorString()),
                true);
            return;
        }
        listFrom(client);
    });
}

void FtpSession::removeEntry(const QString &name, bool isDir)
{
    post([this, name, isDir](FtpClient &client) {
        if (isDir ? client.removeDir(name) : client.removeFile(name)) {
            listFrom(client);
            return;
        }
        say(QStringLiteral("Could not delete %1%2 (%3)")
                .arg(isDir ? QStringLiteral("folder ") : QString(), name, client.errorString()),
            true);
    });
}

void FtpSession::renameEntry(const QString &from, const QString &to)
{
    post([this, from, to](FtpClient &client) {
        if (client.rename(from, to)) {
            listFrom(client);
            return;
        }
        say(QStringLiteral("Could not rename %1 (%2)").arg(from, client.errorString()), true);
        // The list still shows the new caption; a fresh listing puts it back.
        listFrom(client);
    });
}

void FtpSession::makeDir(const QString &name)
{
    post([this, name](FtpClient &client) {
        if (client.makeDir(name)) {
            listFrom(client);
            return;
        }
        say(QStringLiteral("Could not create new folder (%1)").arg(client.errorString()), true);
    });
}

void FtpSession::download(const QString &remoteName, const QString &localPath)
{
    post([this, remoteName, localPath](FtpClient &client) {
        if (!client.download(remoteName, localPath))
            say(QStringLiteral("Could not download %1 (%2)").arg(remoteName, client.errorString()),
                true);
    });
}

bool FtpSession::upload(const QStringList &localPaths)
{
    if (m_uploading) {
        Q_EMIT message(QStringLiteral("File upload in progress!"), false);
        return false;
    }
    m_uploading = true;
    post([this, localPaths](FtpClient &client) {
        FtpUploadReport result;
        if (!client.isOpen()) {
            for (const QString &path : localPaths)
                result.failures.append({path, QStringLiteral("No connection to host.")});
        } else {
            uploadPlan(client, FtpUploadPlan::make(localPaths), result);
        }
        report(
            [this, result] {
                m_uploading = false;
                Q_EMIT uploadFinished(result);
                // The cancel stopped this job's own listing; a fresh one shows
                // what the server holds now.
                if (result.cancelled)
                    refresh();
            },
            true);
        say(result.cancelled ? QStringLiteral("Upload cancelled") : QString());
        if (client.isOpen() && !result.cancelled)
            listFrom(client);
    });
    return true;
}

void FtpSession::uploadPlan(FtpClient &client, const FtpUploadPlan &plan, FtpUploadReport &result)
{
    const QString base = client.currentDir();
    auto remoteDir = [&base](const QString &relative) {
        if (relative.isEmpty())
            return base;
        return base.endsWith(QLatin1Char('/')) ? base + relative
                                               : base + QLatin1Char('/') + relative;
    };
    const int count = int(plan.files.size());
    qint64 before = 0;
    const qint64 total = plan.totalBytes;
    // Folders first, parents before children; one that exists already is
    // used as it is.
    QStringList unusable;
    for (const FtpUploadPlan::Folder &folder : plan.folders) {
        if (m_runningJob.load() <= m_cancelledUpTo.load()) {
            result.cancelled = true;
            break;
        }
        const qsizetype slash = folder.remote.lastIndexOf(QLatin1Char('/'));
        const QString parent = slash < 0 ? QString() : folder.remote.left(slash);
        const QString name = folder.remote.mid(slash + 1);
        bool ready = false;
        bool parentOk = true;
        for (const QString &bad : unusable)
            parentOk = parentOk && parent != bad && !parent.startsWith(bad + QLatin1Char('/'));
        if (parentOk && client.changeDir(remoteDir(parent))) {
            ready = client.makeDir(name);
            const QString why = client.errorString();
            if (!ready)
                ready = client.changeDir(remoteDir(folder.remote));
            if (!ready)
                result.failures.append({folder.local, why});
        } else {
            result.failures.append({folder.local, parentOk ? client.errorString()
                                                           : QStringLiteral("its folder could not "
                                                                            "be made")});
        }
        if (!ready) {
            unusable << folder.remote;
            say(QStringLiteral("Could not create folder %1 (%2)")
                    .arg(folder.local, result.failures.last().reason),
                true);
        }
    }
    QElapsedTimer sinceReport;
    sinceReport.start();
    QString here = client.currentDir();
    for (int i = 0; i < count && !result.cancelled; ++i) {
        const FtpUploadPlan::File &file = plan.files[i];
        if (m_runningJob.load() <= m_cancelledUpTo.load()) {
            result.cancelled = true;
            break;
        }
        const QString name = QFileInfo(file.local).fileName();
        say(QStringLiteral("Uploading \"%1\"").arg(name));
        report([this, i, count, before, total] { Q_EMIT uploadProgress(i, count, before, total); });
        const FtpClient::Progress progress = [&](qint64 done, qint64) {
            // A few reports a second keep the bar moving without flooding
            // the event queue on a fast link.
            if (sinceReport.elapsed() < 100)
                return;
            sinceReport.restart();
            report([this, i, count, sent = before + done, total] {
                Q_EMIT uploadProgress(i, count, sent, total);
            });
        };
        bool skipped = false;
        for (const QString &bad : unusable)
            skipped = skipped || file.remoteDir == bad ||
                      file.remoteDir.startsWith(bad + QLatin1Char('/'));
        const QString target = remoteDir(file.remoteDir);
        bool ok = false;
        if (skipped) {
            result.failures.append({file.local, QStringLiteral("its folder could not be made")});
        } else if (here != target && !client.changeDir(target)) {
            result.failures.append({file.local, client.errorString()});
        } else {
            here = target;
            ok = client.upload(file.local, name, progress);
            if (ok) {
                ++result.uploaded;
            } else if (client.wasAborted()) {
                result.cancelled = true;
                result.failures.append({file.local, client.errorString()});
                break;
            } else {
                result.failures.append({file.local, client.errorString()});
            }
        }
        if (!ok)
            say(QStringLiteral("Could not upload %1 (%2)")
                    .arg(file.local, result.failures.last().reason),
                true);
        before += file.size;
        report([this, i, count, before, total] {
            Q_EMIT uploadProgress(i + 1, count, before, total);
        });
    }
    if (client.currentDir() != base)
        client.changeDir(base);
}

FtpUploadPlan FtpUploadPlan::make(const QStringList &localPaths)
{
    FtpUploadPlan plan;
    for (const QString &path : localPaths) {
        const QFileInfo info(path);
        if (!info.isDir() || info.isSymLink()) {
            plan.files.append({path, QString(), info.isFile() ? info.size() : 0});
            plan.totalBytes += plan.files.last().size;
            continue;
        }
        // A dropped folder goes up whole, as a folder of the same name;
        // links to folders are not followed, so no loop can run forever.
        const QDir root(info.absoluteFilePath());
        const QString top = info.fileName();
        plan.folders.append({info.absoluteFilePath(), top});
        QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        QList<Folder> folders;
        QList<File> files;
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            const QString relative = root.relativeFilePath(entry.absoluteFilePath());
            const QString remote = top + QLatin1Char('/') + relative;
            if (entry.isDir() && !entry.isSymLink()) {
                folders.append({entry.absoluteFilePath(), remote});
            } else {
                const qsizetype slash = remote.lastIndexOf(QLatin1Char('/'));
                files.append({entry.absoluteFilePath(), remote.left(slash),
                              entry.isFile() ? entry.size() : 0});
            }
        }
        // Parents before children, and a stable order to read the log by.
        std::sort(folders.begin(), folders.end(),
                  [](const Folder &a, const Folder &b) { return a.remote < b.remote; });
        std::sort(files.begin(), files.end(), [](const File &a, const File &b) {
            return a.remoteDir != b.remoteDir ? a.remoteDir < b.remoteDir : a.local < b.local;
        });
        plan.folders += folders;
        for (const File &f : files)
            plan.totalBytes += f.size;
        plan.files += files;
    }
    return plan;
}

void FtpSession::cancel()
{
    m_cancelledUpTo = m_lastJob;
}
