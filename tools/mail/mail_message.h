#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One recipient as typed: "ann@example.org" or "Ann Lee <ann@example.org>".
struct MailAddress
{
    QString name;    // display name, may be empty
    QString address; // the bare address, "local@domain"

    // "<address>", the form SMTP's envelope commands take.
    QByteArray envelope() const;
};

// Reads one recipient; nothing when its syntax is not a mail address's.
// Only plain ASCII addresses are accepted: the envelope of a server without
// international mail support cannot carry anything else.
std::optional<MailAddress> parseMailAddress(const QString &text);

// A field's text cut at every ";", each piece trimmed, empty pieces dropped.
QStringList splitNames(const QString &field);
// The names in order, separated by ";" with no blanks.
QString joinNames(const QStringList &names);

struct MailMessage
{
    QString from; // the sender's address; needed only when sending over SMTP
    QStringList to;
    QStringList cc;
    QString subject;
    QString body;
    QStringList attachments; // full paths
    bool receiptRequested = false;
};

// The first reason the message cannot be sent, as the user is told, or empty:
// no recipient, a line break in the subject or an address (it would let the
// text forge further header lines), an address that is not one, or an
// attachment that is no longer a readable file.
QString checkMailMessage(const MailMessage &message);

// The header lines of the message (without line ends), for a message whose
// check passed: From, To, Cc, Subject, Date, Message-ID, and
// Disposition-Notification-To when a receipt is requested. Texts outside
// ASCII are written as RFC 2047 encoded words.
QList<QByteArray> buildMailHeaders(const MailMessage &message, const QDateTime &date,
                                   const QString &messageId);

// The arguments for xdg-email, which hands the message to the desktop's mail
// client. Empty subject and body are left out: xdg-email refuses empty texts.
QStringList xdgEmailArguments(const MailMessage &message);

// What an xdg-email exit code means for the user, or empty for success.
QString xdgEmailFailure(int exitCode);
