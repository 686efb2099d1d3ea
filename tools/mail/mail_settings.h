#pragma once

#include "tools/mail/smtp_sender.h"

#include <QStringList>

class SettingsStore;

// Quick Mail's own settings: the SMTP account (without its password) and the
// addresses mail was sent to before, newest first.
namespace MailSettings {

// Where they live: the program's settings, section "QuickMail".
SettingsStore &store();

SmtpAccount loadAccount();
void saveAccount(const SmtpAccount &account);

inline constexpr int MaxUsedAddresses = 200;
QStringList usedAddresses();
// Puts the names in front of the remembered ones, once each (compared without
// regard to case), keeping at most MaxUsedAddresses.
void rememberAddresses(const QStringList &names);

// The keyring entry that holds the account's password.
QString keyringKey(const SmtpAccount &account);

} // namespace MailSettings
