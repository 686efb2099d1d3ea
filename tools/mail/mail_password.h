#pragma once

#include <QString>

// The SMTP password in the desktop's keyring (Secret Service or KWallet,
// through QtKeychain). Never written anywhere else: with no keyring the user
// is asked each time.
namespace MailPassword {

enum class State
{
    Found,
    NotFound,    // the keyring works but holds no password for this account
    Unavailable, // no keyring answered
};

struct Answer
{
    State state = State::Unavailable;
    QString password;
};

// Each call waits for the keyring, with a time limit, running the event loop.
// Entries live under the keyring service named; Quick Mail's by default.
Answer read(const QString &key, const QString &service = {});
bool store(const QString &key, const QString &password, const QString &service = {});
void forget(const QString &key, const QString &service = {});

} // namespace MailPassword
