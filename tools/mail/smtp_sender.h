#pragma once

#include "tools/mail/mail_message.h"

#include <QString>

#include <atomic>

// An outgoing mail server the user set up. The password is not part of it:
// it comes from the keyring or the user each time and is kept in no file.
struct SmtpAccount
{
    enum class Security
    {
        None,     // plain SMTP
        StartTls, // plain connection upgraded with STARTTLS, which must succeed
        Tls,      // TLS from the first byte ("smtps")
    };

    QString server;
    quint16 port = 587;
    Security security = Security::StartTls;
    QString user; // empty: the server takes mail without logging in
    QString from; // the sender's own address
    int timeoutSeconds = 30;

    bool isSet() const { return !server.trimmed().isEmpty(); }
    // The first reason this account cannot send, as the user is told, or empty.
    QString problem() const;
    static quint16 defaultPort(Security security);
};

struct SmtpResult
{
    enum class Status
    {
        Sent,
        BadMessage,   // the message or account failed its checks; nothing was sent
        Unreachable,  // no connection could be made (no such host, connection refused)
        Refused,      // the server answered with an error
        LoginFailed,  // the server refused the user name or password
        TimedOut,     // the server stopped answering
        Dropped,      // the connection broke off in the middle
        SecureFailed, // TLS could not be set up or the certificate is not trusted
        Cancelled,
        Failed, // anything else
    };
    Status status = Status::Failed;
    QString message; // why, as the user is told; empty when sent

    bool ok() const { return status == Status::Sent; }
};

// Sends the message over SMTP with libcurl; blocks until done, so call it
// from a worker thread. The server's certificate is always checked against
// the system's authorities. Setting cancel aborts the transfer.
SmtpResult sendOverSmtp(const SmtpAccount &account, const QString &password,
                        const MailMessage &message, const std::atomic<bool> *cancel = nullptr);

// For the tests only: a PEM file of authorities trusted instead of the
// system's, so a throwaway certificate made by a test can be checked. Nothing
// in the program calls it and it is not stored anywhere.
void setSmtpTrustedCaFileForTesting(const QString &pemFile);
