#include "shell/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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

QString runtimeDir()
{
    // XDG_RUNTIME_DIR is already private to the user; without it we make our
    // own folder in the cache folder rather than a guessable name in /tmp.
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString base;
    if (!xdg.isEmpty() && QFileInfo(xdg).isDir())
        base = xdg + QStringLiteral("/pagelorn");
    else
        base = homeFallback("XDG_CACHE_HOME", "/.cache") + QStringLiteral("/pagelorn-run");
    return ensureDir(base, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner);
}

QString previewFile()
{
    return runtimeDir() + QStringLiteral("/pagelorn_preview.htm");
}

QString dhtmlTestFile()
{
    return runtimeDir() + QStringLiteral("/dhtml_test.htm");
}

QString shippedDataDir()
{
    const QString env = qEnvironmentVariable("PAGELORN_DATA_DIR");
    if (!env.isEmpty() && QFileInfo(env).isDir())
        return env;
    if (QCoreApplication::instance()) {
        const QString app = QCoreApplication::applicationDirPath();
        for (const QString &rel : {QStringLiteral("/share/pagelorn"),
                                   QStringLiteral("/../share/pagelorn")}) {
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
