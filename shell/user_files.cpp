#include "shell/user_files.h"

#include "shell/errors.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UserFiles {

namespace {

[[noreturn]] void fail(const QString &what, const QString &path, int error)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    throw FileError(what.arg(path, reason), reason);
}

// Refuses anything but a regular file.
void checkKind(const QString &path, mode_t mode)
{
    if (S_ISDIR(mode))
        throw FileError(QStringLiteral("\"%1\" is a folder, not a file.").arg(path),
                        QStringLiteral("It is a folder, not a file."));
    if (!S_ISREG(mode))
        throw FileError(QStringLiteral("\"%1\" is not a regular file (it is a device, pipe or "
                                       "socket). Only regular files can be opened.")
                            .arg(path),
                        QStringLiteral("It is not a regular file (it is a device, pipe or "
                                       "socket). Only regular files can be opened."));
}

} // namespace

void checkReadable(const QString &path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        fail(QStringLiteral("Cannot open file \"%1\". %2"), path, errno);
    checkKind(path, st.st_mode);
    if (::access(QFile::encodeName(path).constData(), R_OK) != 0)
        fail(QStringLiteral("Cannot open file \"%1\". %2"), path, errno);
}

int openForReading(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Looking first spares devices the side effects of an open (a tape
    // rewinds, a terminal may become ours); the non-blocking open returns at
    // once for a pipe nobody writes to, and the check of what was opened
    // closes the gap between the look and the open.
    struct stat st = {};
    if (::stat(name.constData(), &st) != 0)
        fail(QStringLiteral("Cannot open file \"%1\". %2"), path, errno);
    checkKind(path, st.st_mode);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail(QStringLiteral("Cannot open file \"%1\". %2"), path, errno);
    try {
        if (::fstat(fd, &st) != 0)
            fail(QStringLiteral("Cannot open file \"%1\". %2"), path, errno);
        checkKind(path, st.st_mode);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void openForReading(QFile &file, const QString &path)
{
    const int fd = openForReading(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()),
                        file.errorString());
    }
}

QByteArray readAll(const QString &path)
{
    const int fd = openForReading(path);
    struct stat st = {};
    ::fstat(fd, &st);
    QByteArray bytes;
    bytes.reserve(qsizetype(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            fail(QStringLiteral("Cannot read file \"%1\". %2"), path, error);
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    return bytes;
}

} // namespace UserFiles
