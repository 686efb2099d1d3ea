#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

// Checking an SSH server's host key against known_hosts.
namespace SshHostKeys {

enum class Verdict
{
    Reject,
    AcceptOnce,
    AcceptAndRemember, // added to known_hosts for the next time
};

// What known_hosts says about the key the server showed.
enum class Match
{
    Known,
    Changed, // the host is listed with another key
    Unknown, // the host is not listed
};

struct Question
{
    QString host;
    quint16 port = 22;
    QString keyType;     // "ssh-ed25519", "ssh-rsa", ...
    QString fingerprint; // "SHA256:..."
};

using Handler = std::function<Verdict(const Question &question)>;

// "SHA256:" and the unpadded base64 of the key blob's SHA-256, as ssh-keygen
// shows it.
QString fingerprint(QByteArrayView keyBlob);
// The key type named inside the blob (its first string), or "unknown".
QString keyTypeOf(QByteArrayView keyBlob);

// Whether the connection may go on. A changed key is refused whatever the
// handler would say; an unknown one goes to the handler, or is refused.
Verdict decide(Match match, const Question &question, const Handler &handler);

// The known_hosts line for a key: "[host]:port" when the port is not 22, the
// key type and the key blob in base64.
QByteArray knownHostsLine(const Question &question, QByteArrayView keyBlob);
// Adds that line to the end of the file in one appending write, making the
// file (and its folder, closed to others) when missing. Every line already
// there stays as it was. False with a reason when it cannot be written.
bool remember(const QString &knownHostsPath, const Question &question, QByteArrayView keyBlob,
              QString *error);

// The texts the user reads.
QString unknownText(const Question &question);
QString changedText(const Question &question, const QString &knownHostsPath);
QString refusedUnknownText(const Question &question);

} // namespace SshHostKeys
