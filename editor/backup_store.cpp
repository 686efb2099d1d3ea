#include "editor/backup_store.h"

#include "shell/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace BackupStore {

namespace {

const QLatin1String Prefix("pagelorn_backup-");

QByteArray commandOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/comm").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// True when pid is another running copy of this program (a process of
// another program may have been given a crashed copy's number since).
bool isOtherRunningCopy(qint64 pid)
{
    if (pid <= 0 || pid == qint64(::getpid()))
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    return commandOf(pid) == commandOf(::getpid());
}

} // namespace

QString folder()
{
    const QString dir = AppPaths::dataDir() + QStringLiteral("/backups");
    // A failure shows when a backup is written, with the system's reason.
    ::mkdir(QFile::encodeName(dir).constData(), 0700);
    return dir;
}

QString newPath()
{
    const QString dir = folder();
    for (;;) {
        const QString path = dir + '/' + Prefix + QString::number(::getpid()) + '-' +
                             QString::number(QRandomGenerator::global()->generate(), 36) +
                             QStringLiteral(".tmp");
        if (!QFileInfo::exists(path))
            return path;
    }
}

void write(const QString &path, const QByteArray &bytes)
{
    folder();
    AppPaths::writePrivateFile(path, bytes);
}

QList<Entry> leftOver(const QStringList &inUse)
{
    QList<Entry> out;
    const QFileInfoList files =
        QDir(folder()).entryInfoList({Prefix + QStringLiteral("*.tmp")}, QDir::Files);
    for (const QFileInfo &info : files) {
        const qint64 pid = info.fileName().mid(Prefix.size()).section('-', 0, 0).toLongLong();
        if (inUse.contains(info.absoluteFilePath()) || isOtherRunningCopy(pid))
            continue;
        out.append({info.absoluteFilePath(), info.lastModified()});
    }
    const QFileInfo legacy(AppPaths::backupFile());
    if (legacy.isFile() && legacy.size() > 0 && !inUse.contains(legacy.absoluteFilePath()))
        out.append({legacy.absoluteFilePath(), legacy.lastModified()});
    std::sort(out.begin(), out.end(),
              [](const Entry &a, const Entry &b) { return a.written > b.written; });
    return out;
}

} // namespace BackupStore
