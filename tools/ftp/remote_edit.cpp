#include "tools/ftp/remote_edit.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace RemoteEdit {

bool isEditable(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == QLatin1String("htm") || suffix == QLatin1String("html") ||
           suffix == QLatin1String("css") || suffix == QLatin1String("js");
}

namespace {

QString joined(const QString &dir, const QString &name)
{
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

const char *scheme(FtpProtocol protocol)
{
    switch (protocol) {
    case FtpProtocol::Ftp:
        return "ftp";
    case FtpProtocol::FtpTls:
        return "ftpes";
    case FtpProtocol::Sftp:
        return "sftp";
    }
    return "ftp";
}

// A folder name safe to make under the cache: no climbing, no separators.
QString safePart(const QString &part)
{
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..") ||
        !FtpListing::nameProblem(part).isEmpty())
        return QStringLiteral("_");
    return part;
}

bool changeTo(FtpClient &client, const QString &dir, Result &result)
{
    if (client.currentDir() == dir || client.changeDir(dir))
        return true;
    result.error = client.errorString();
    return false;
}

} // namespace

QString address(const FtpSettings &settings, const QString &dir, const QString &name)
{
    QUrl url;
    url.setScheme(QLatin1String(scheme(settings.protocol)));
    url.setUserName(settings.login);
    url.setHost(settings.host);
    url.setPort(settings.port);
    url.setPath(joined(dir, name));
    return url.toDisplayString();
}

QString localCopyPath(const QString &cacheRoot, const FtpSettings &settings, const QString &dir,
                      const QString &name)
{
    QString path = cacheRoot + QStringLiteral("/remote/") +
                   safePart(QStringLiteral("%1@%2_%3")
                                .arg(QLatin1String(scheme(settings.protocol)), settings.host)
                                .arg(settings.port));
    for (const QString &part : dir.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        path += QLatin1Char('/') + safePart(part);
    return path + QLatin1Char('/') + safePart(name);
}

Result fetch(FtpClient &client, const QString &dir, const QString &name, const QString &localPath)
{
    Result result;
    if (!changeTo(client, dir, result))
        return result;
    if (!client.stat(name, result.stamp.size, result.stamp.modified)) {
        result.error = client.errorString();
        return result;
    }
    QDir().mkpath(QFileInfo(localPath).absolutePath());
    const QString arriving = localPath + QStringLiteral(".download");
    if (!client.download(name, arriving)) {
        result.error = client.errorString();
        return result;
    }
    // An earlier local copy may hold text that never reached the server: it
    // is kept beside, never overwritten.
    QFile earlier(localPath);
    QFile fetched(arriving);
    if (earlier.exists()) {
        const bool same = earlier.open(QIODevice::ReadOnly) && fetched.open(QIODevice::ReadOnly) &&
                          earlier.readAll() == fetched.readAll();
        earlier.close();
        fetched.close();
        if (!same) {
            result.keptCopy = localPath + QDateTime::currentDateTimeUtc().toString(
                                              QStringLiteral("'.'yyyyMMdd-hhmmss'.kept'"));
            if (!QFile::rename(localPath, result.keptCopy)) {
                result.error = QStringLiteral("the earlier local copy %1 could not be kept aside")
                                   .arg(localPath);
                QFile::remove(arriving);
                return result;
            }
        } else {
            QFile::remove(localPath);
        }
    }
    if (!QFile::rename(arriving, localPath)) {
        result.error = QStringLiteral("the local copy %1 could not be written").arg(localPath);
        return result;
    }
    result.outcome = Outcome::Stored;
    return result;
}

Result store(FtpClient &client, const QString &localPath, const QString &dir, const QString &name,
             const Stamp &opened, bool force)
{
    Result result;
    if (!changeTo(client, dir, result))
        return result;
    Stamp now;
    const bool exists = client.stat(name, now.size, now.modified);
    if (!exists && !client.wasNotFound()) {
        result.error = client.errorString();
        return result;
    }
    // A file deleted on the server since counts as changed too.
    if (!force && (!exists || now != opened)) {
        result.outcome = Outcome::ChangedOnServer;
        result.stamp = now;
        return result;
    }
    if (!client.upload(localPath, name)) {
        result.error = client.errorString();
        return result;
    }
    if (!client.stat(name, result.stamp.size, result.stamp.modified)) {
        result.error = client.errorString();
        return result;
    }
    result.outcome = Outcome::Stored;
    return result;
}

} // namespace RemoteEdit
