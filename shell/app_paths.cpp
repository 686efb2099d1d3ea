#include "shell/app_paths.h"

#include "shell/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ensureDir(const QString &path, QFileDevice::Permissions perms = {})
{
    QDir().mkpath(path);
    if (perms)
        QFile::setPermissions(path, perms);
    return path;
}

QString homeFallback(const char *xdgVar, const char *homeSub)
{
    const QString v = qEnvironmentVariable(xdgVar);
    if (!v.isEmpty() && QDir::isAbsolutePath(v))
        return v;
    return QDir::homePath() + QLatin1String(homeSub);
}

// A folder we may create our private folder in: ours or root's, and if others
// may write to it, only with the sticky bit (so they cannot rename ours away).
bool isTrustedParent(const QString &path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return false;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st.st_mode & S_ISVTX);
}

// Makes path a private folder of ours, creating it when missing.
bool makePrivateDir(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st = {};
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(p.constData(), 0700) != 0)
        return false;
    return true;
}

QMutex &runtimeMutex()
{
    static QMutex m;
    return m;
}

// The fresh folder made when the usual one could not be trusted.
QString &runtimeFallback()
{
    static QString dir;
    return dir;
}

} // namespace

namespace AppPaths {

QString configDir()
{
    return ensureDir(homeFallback("XDG_CONFIG_HOME", "/.config"));
}

QString iniFile()
{
    return configDir() + QStringLiteral("/pagelorn.ini");
}

QString dataDir()
{
    return ensureDir(homeFallback("XDG_DATA_HOME", "/.local/share") + QStringLiteral("/pagelorn"));
}

QString cacheDir()
{
    return ensureDir(homeFallback("XDG_CACHE_HOME", "/.cache") + QStringLiteral("/pagelorn"));
}

QString backupFile()
{
    return dataDir() + QStringLiteral("/pagelorn_backup.tmp");
}

QString customTagsFile()
{
    return dataDir() + QStringLiteral("/pagelorn_custom.txt");
}

QString clipBookFile()
{
    return dataDir() + QStringLiteral("/pagelornClipBook.txt");
}

bool isPrivateDir(const QString &path)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

QString runtimeDir()
{
    QMutexLocker lock(&runtimeMutex());
    QString &fallback = runtimeFallback();
    if (!fallback.isEmpty() && isPrivateDir(fallback))
        return fallback;
    if (fallback.isEmpty()) {
        const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg) && isTrustedParent(xdg) &&
            makePrivateDir(xdg + QStringLiteral("/pagelorn")))
            return xdg + QStringLiteral("/pagelorn");
        const QString cache = homeFallback("XDG_CACHE_HOME", "/.cache");
        QDir().mkpath(cache);
        if (isTrustedParent(cache) && makePrivateDir(cache + QStringLiteral("/pagelorn-run")))
            return cache + QStringLiteral("/pagelorn-run");
    }
    // The usual folder cannot be trusted (or stopped being trustworthy during
    // this run): use a fresh folder of random name for the rest of the run.
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/pagelorn-XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        throw FileError(QStringLiteral("Cannot create a private folder in \"%1\". %2")
                            .arg(QDir::tempPath(), systemReason(errno)));
    fallback = QFile::decodeName(pattern);
    return fallback;
}

QString previewFile()
{
    return runtimeDir() + QStringLiteral("/pagelorn_preview.htm");
}

QString dhtmlTestFile()
{
    return runtimeDir() + QStringLiteral("/dhtml_test.htm");
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void writePrivateFile(const QString &path, const QByteArray &bytes)
{
    const auto fail = [&path](const char *what, int error) {
        return FileError(QStringLiteral("Cannot %1 file \"%2\". %3")
                             .arg(QLatin1String(what), path, systemReason(error)));
    };
    QByteArray temp = QFile::encodeName(path) + ".XXXXXX";
    // mkstemp creates the name exclusively (mode 0600): it never opens an
    // existing file or follows a link.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throw fail("create", errno);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(temp.constData());
            throw fail("write", error);
        }
        done += n;
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        throw fail("write", error);
    }
    // rename() replaces whatever is at path, a link included, without
    // following it.
    if (::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        throw fail("write", error);
    }
}

QString shippedDataDir()
{
    const QString env = qEnvironmentVariable("PAGELORN_DATA_DIR");
    if (!env.isEmpty() && QFileInfo(env).isDir())
        return env;
    if (QCoreApplication::instance()) {
        const QString app = QCoreApplication::applicationDirPath();
        for (const QString &rel :
             {QStringLiteral("/share/pagelorn"), QStringLiteral("/../share/pagelorn")}) {
            const QString candidate = QDir::cleanPath(app + rel);
            if (QFileInfo(candidate).isDir())
                return candidate;
        }
    }
    return QStringLiteral(PAGELORN_DATADIR);
}

QString shippedFile(const QString &name)
{
    return shippedDataDir() + '/' + name;
}

} // namespace AppPaths
