#include "shell/user_files.h"

#include "shell/errors.h"

#include <QFile>

#include <algorithm>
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
    return readAll(openForReading(path), path);
}

QByteArray readAll(int fd, const QString &path, const std::atomic_bool *cancel)
{
    struct stat st = {};
    ::fstat(fd, &st);
    // Straight into the text's own buffer, in slices small enough that a
    // cancel is seen at once; a file that grows meanwhile gets more room.
    constexpr qsizetype Slice = 1 << 20;
    QByteArray bytes(std::max<qsizetype>(qsizetype(st.st_size), 1) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(bytes.size() * 2);
        const size_t want = size_t(std::min(Slice, bytes.size() - got));
        const ssize_t n = ::read(fd, bytes.data() + got, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            fail(QStringLiteral("Cannot read file \"%1\". %2"), path, error);
        }
        if (n == 0)
            break;
        got += n;
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
    }
    ::close(fd);
    bytes.truncate(got);
    return bytes;
}

} // namespace UserFiles
