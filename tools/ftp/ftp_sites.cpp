#include "tools/ftp/ftp_sites.h"

#include "shell/settings_store.h"

#include <QCollator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString SitesKey = QStringLiteral("Sites");
const QStringList protocolNames = {QStringLiteral("ftp"), QStringLiteral("ftps"),
                                   QStringLiteral("sftp")};
const QStringList authNames = {QStringLiteral("password"), QStringLiteral("agent"),
                               QStringLiteral("keyfile")};

} // namespace

namespace FtpSites {

SettingsStore &store()
{
    static SettingsStore s(SettingsStore::Kind::Registry,
                           QStringLiteral("Pagelorn Professional Edition"),
                           QStringLiteral("FtpSites"));
    return s;
}

QList<FtpSite> load(const SettingsStore &store)
{
    QList<FtpSite> sites;
    const QString text = store.read(SitesKey);
    if (text == SettingsStore::ErrorValue)
        return sites;
    for (const QJsonValue &value : QJsonDocument::fromJson(text.toUtf8()).array()) {
        const QJsonObject o = value.toObject();
        FtpSite site;
        site.name = o.value(QLatin1String("name")).toString();
        site.host = o.value(QLatin1String("host")).toString();
        const qsizetype protocol =
            protocolNames.indexOf(o.value(QLatin1String("protocol")).toString());
        const qsizetype auth = authNames.indexOf(o.value(QLatin1String("auth")).toString());
        const int port = o.value(QLatin1String("port")).toInt();
        if (site.name.isEmpty() || protocol < 0 || auth < 0 || port < 1 || port > 65535)
            continue;
        site.protocol = FtpProtocol(protocol);
        site.sshAuth = SshAuth(auth);
        site.port = quint16(port);
        site.login = o.value(QLatin1String("login")).toString();
        site.remoteDir = o.value(QLatin1String("remoteDir")).toString();
        site.localDir = o.value(QLatin1String("localDir")).toString();
        site.keyFile = o.value(QLatin1String("keyFile")).toString();
        site.rememberSecret = o.value(QLatin1String("remember")).toBool();
        sites = put(sites, site);
    }
    return sites;
}

void save(SettingsStore &store, const QList<FtpSite> &sites)
{
    QJsonArray array;
    for (const FtpSite &site : sites) {
        array.append(QJsonObject{{QLatin1String("name"), site.name},
                                 {QLatin1String("host"), site.host},
                                 {QLatin1String("protocol"), protocolNames.at(int(site.protocol))},
                                 {QLatin1String("port"), site.port},
                                 {QLatin1String("login"), site.login},
                                 {QLatin1String("remoteDir"), site.remoteDir},
                                 {QLatin1String("localDir"), site.localDir},
                                 {QLatin1String("auth"), authNames.at(int(site.sshAuth))},
                                 {QLatin1String("keyFile"), site.keyFile},
                                 {QLatin1String("remember"), site.rememberSecret}});
    }
    store.write(SitesKey, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
    store.sync();
}

QList<FtpSite> put(QList<FtpSite> sites, const FtpSite &site)
{
    sites.removeIf([&](const FtpSite &s) { return s.name == site.name; });
    sites.append(site);
    // A collator of our own: QString's locale-aware compare keeps one per
    // thread that is never freed.
    const QCollator collator;
    std::stable_sort(sites.begin(), sites.end(), [&](const FtpSite &a, const FtpSite &b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return sites;
}

QString secretKey(const FtpSite &site)
{
    const bool sftp = site.protocol == FtpProtocol::Sftp;
    const QString what = !sftp || site.sshAuth == SshAuth::Password
                             ? QStringLiteral("password")
                             : QStringLiteral("key:") + site.keyFile;
    return QStringLiteral("%1://%2@%3:%4 %5")
        .arg(protocolNames.at(int(site.protocol)), site.login, site.host)
        .arg(site.port)
        .arg(what);
}

FtpSite fromSettings(const QString &name, const FtpSettings &settings, const QString &localDir)
{
    FtpSite site;
    site.name = name;
    site.host = settings.host;
    site.protocol = settings.protocol;
    site.port = settings.port;
    site.login = settings.login;
    site.remoteDir = settings.remoteDir;
    site.localDir = localDir;
    site.sshAuth = settings.sshAuth;
    site.keyFile = settings.keyFile;
    return site;
}

FtpSettings toSettings(const FtpSite &site)
{
    FtpSettings settings;
    settings.host = site.host;
    settings.protocol = site.protocol;
    settings.port = site.port;
    settings.login = site.login;
    settings.remoteDir = site.remoteDir;
    settings.sshAuth = site.sshAuth;
    settings.keyFile = site.keyFile;
    settings.password.clear();
    return settings;
}

} // namespace FtpSites
