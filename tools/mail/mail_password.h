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
Answer read(const QString &key);
bool store(const QString &key, const QString &password);
void forget(const QString &key);

} // namespace MailPassword
