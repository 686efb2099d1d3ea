#pragma once

#include "tools/ftp/ftp_client.h"

#include <QList>
#include <QString>

#include <optional>

class SettingsStore;

// A named set of connection settings. Passwords and passphrases are never
// part of it: they live only in the desktop keyring, when the user asks.
struct FtpSite
{
    QString name;
    QString host;
    FtpProtocol protocol = FtpProtocol::Ftp;
    quint16 port = 21;
    QString login;
    QString remoteDir;
    QString localDir;
    SshAuth sshAuth = SshAuth::Password;
    QString keyFile;
    bool rememberSecret = false;

    bool operator==(const FtpSite &) const = default;
};

// Where the secret of a site is kept; the program's keeper is the desktop
// keyring.
class FtpSecrets
{
public:
    virtual ~FtpSecrets() = default;
    virtual std::optional<QString> read(const QString &key) = 0;
    virtual bool store(const QString &key, const QString &secret) = 0;
    virtual void forget(const QString &key) = 0;
};

namespace FtpSites {

// The program's store of sites: the settings section "FtpSites".
SettingsStore &store();

// Sites in name order; entries that cannot be read are left out.
QList<FtpSite> load(const SettingsStore &store);
void save(SettingsStore &store, const QList<FtpSite> &sites);
// Replaces the site of the same name, or adds it; keeps name order.
QList<FtpSite> put(QList<FtpSite> sites, const FtpSite &site);

// The keyring entry of a site's password or passphrase: it changes with the
// server, user and log-in method, so a secret never goes to another server.
QString secretKey(const FtpSite &site);

FtpSite fromSettings(const QString &name, const FtpSettings &settings, const QString &localDir);
// The site's settings; the secret is left for the caller to add.
FtpSettings toSettings(const FtpSite &site);

} // namespace FtpSites
