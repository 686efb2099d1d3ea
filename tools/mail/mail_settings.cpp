#include "tools/mail/mail_settings.h"

#include "shell/settings_store.h"

namespace {

// Each key written once, with its default in SmtpAccount.
namespace Keys {
const QString Server = QStringLiteral("SmtpServer");
const QString Port = QStringLiteral("SmtpPort");
const QString Security = QStringLiteral("SmtpSecurity");
const QString User = QStringLiteral("SmtpUser");
const QString From = QStringLiteral("FromAddress");
const QString UsedAddresses = QStringLiteral("UsedAddresses");
} // namespace Keys

const QStringList securityNames = {QStringLiteral("none"), QStringLiteral("starttls"),
                                   QStringLiteral("tls")};

QString readOr(const QString &key, const QString &fallback)
{
    const QString value = MailSettings::store().read(key);
    return value == SettingsStore::ErrorValue ? fallback : value;
}

} // namespace

namespace MailSettings {

SettingsStore &store()
{
    static SettingsStore s(SettingsStore::Kind::Registry,
                           QStringLiteral("Pagelorn Professional Edition"),
                           QStringLiteral("QuickMail"));
    return s;
}

SmtpAccount loadAccount()
{
    SmtpAccount account;
    account.server = readOr(Keys::Server, account.server);
    const qsizetype security = securityNames.indexOf(readOr(Keys::Security, QString()));
    if (security >= 0)
        account.security = SmtpAccount::Security(security);
    account.port = SmtpAccount::defaultPort(account.security);
    bool ok = false;
    const uint port = readOr(Keys::Port, QString()).toUInt(&ok);
    if (ok && port > 0 && port <= 65535)
        account.port = quint16(port);
    account.user = readOr(Keys::User, account.user);
    account.from = readOr(Keys::From, account.from);
    return account;
}

void saveAccount(const SmtpAccount &account)
{
    SettingsStore &s = store();
    s.write(Keys::Server, account.server.trimmed());
    s.write(Keys::Port, QString::number(account.port));
    s.write(Keys::Security, securityNames.at(int(account.security)));
    s.write(Keys::User, account.user);
    s.write(Keys::From, account.from.trimmed());
    s.sync();
}

QStringList usedAddresses()
{
    return splitNames(readOr(Keys::UsedAddresses, QString()));
}

void rememberAddresses(const QStringList &names)
{
    QStringList merged;
    for (const QString &name : names + usedAddresses()) {
        if (!parseMailAddress(name))
            continue;
        if (!merged.contains(name, Qt::CaseInsensitive))
            merged << name;
    }
    merged = merged.mid(0, MaxUsedAddresses);
    store().write(Keys::UsedAddresses, joinNames(merged));
    store().sync();
}

QString keyringKey(const SmtpAccount &account)
{
    return QStringLiteral("smtp:%1@%2:%3")
        .arg(account.user, account.server.trimmed())
        .arg(account.port);
}

} // namespace MailSettings
