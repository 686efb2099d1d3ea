#include "tools/ftp/ssh_host_keys.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SshHostKeys {

QString fingerprint(QByteArrayView keyBlob)
{
    const QByteArray hash = QCryptographicHash::hash(keyBlob, QCryptographicHash::Sha256);
    return QStringLiteral("SHA256:") +
           QString::fromLatin1(hash.toBase64(QByteArray::OmitTrailingEquals));
}

QString keyTypeOf(QByteArrayView keyBlob)
{
    // An SSH key blob begins with its type as a string: a 32-bit big-endian
    // length and that many bytes.
    if (keyBlob.size() >= 4) {
        const quint32 length = qFromBigEndian<quint32>(keyBlob.data());
        if (length > 0 && length <= 64 && qsizetype(length) <= keyBlob.size() - 4) {
            const QByteArrayView type = keyBlob.sliced(4, length);
            bool printable = true;
            for (char c : type)
                printable = printable && c > 0x20 && c < 0x7f;
            if (printable)
                return QString::fromLatin1(type);
        }
    }
    return QStringLiteral("unknown");
}

QByteArray knownHostsLine(const Question &question, QByteArrayView keyBlob)
{
    const QByteArray host = question.host.toUtf8();
    const QByteArray pattern =
        question.port == 22 ? host : '[' + host + "]:" + QByteArray::number(question.port);
    return pattern + ' ' + question.keyType.toLatin1() + ' ' + keyBlob.toByteArray().toBase64() +
           '\n';
}

bool remember(const QString &knownHostsPath, const Question &question, QByteArrayView keyBlob,
              QString *error)
{
    const QString folder = QFileInfo(knownHostsPath).absolutePath();
    if (!QFileInfo(folder).isDir() && ::mkdir(QFile::encodeName(folder).constData(), 0700) != 0) {
        *error = QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const int fd = ::open(QFile::encodeName(knownHostsPath).constData(),
                          O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = QStringLiteral("%1: %2").arg(knownHostsPath,
                                              QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    QByteArray line = knownHostsLine(question, keyBlob);
    // A last line without its line end gets one first.
    struct stat info
    {
    };
    char last = '\n';
    if (::fstat(fd, &info) == 0 && info.st_size > 0 &&
        ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
        line.prepend('\n');
    // One appending write: other programs adding lines at the same time
    // neither lose theirs nor cut into this one.
    const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (written != ssize_t(line.size()) || !closed) {
        *error = QStringLiteral("%1: %2").arg(
            knownHostsPath, QString::fromLocal8Bit(std::strerror(written < 0 ? writeError : EIO)));
        return false;
    }
    return true;
}

Verdict decide(Match match, const Question &question, const Handler &handler)
{
    switch (match) {
    case Match::Known:
        return Verdict::AcceptOnce;
    case Match::Changed:
        return Verdict::Reject;
    case Match::Unknown:
        return handler ? handler(question) : Verdict::Reject;
    }
    return Verdict::Reject;
}

namespace {

QString hostAndPort(const Question &question)
{
    return question.port == 22 ? question.host
                               : QStringLiteral("%1 port %2").arg(question.host).arg(question.port);
}

} // namespace

QString unknownText(const Question &question)
{
    return QStringLiteral("The server %1 is not known yet. Its %2 key has the fingerprint\n\n%3\n\n"
                          "Compare it with the one your host gives you before you go on.")
        .arg(hostAndPort(question), question.keyType, question.fingerprint);
}

QString changedText(const Question &question, const QString &knownHostsPath)
{
    return QStringLiteral("WARNING: the host key of %1 has CHANGED. The server now shows a %2 key "
                          "with the fingerprint %3, which differs from the one remembered in %4. "
                          "Someone may be listening in on the connection, or the server was "
                          "set up again. The connection was refused; if your host confirms the "
                          "new key, remove the old line from %4.")
        .arg(hostAndPort(question), question.keyType, question.fingerprint, knownHostsPath);
}

QString refusedUnknownText(const Question &question)
{
    return QStringLiteral("The host key of %1 (%2) is not known and was not accepted; the "
                          "connection was refused.")
        .arg(hostAndPort(question), question.fingerprint);
}

} // namespace SshHostKeys
