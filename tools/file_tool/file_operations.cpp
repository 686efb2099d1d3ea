#include "tools/file_tool/file_operations.h"

#include "shell/errors.h"
#include "shell/user_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path nativePath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString reasonOf(const std::error_code &ec)
{
    return QString::fromLocal8Bit(ec.message());
}

FileOperationResult failure(const QString &reason)
{
    return {false, reason};
}

QString sourcePath(const FileOperationRequest &request)
{
    return QDir::cleanPath(QDir(request.sourceFolder).filePath(request.fileName));
}

// Whether anything (a file, a folder, a dangling link) has this name.
bool nameTaken(const QString &path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(nativePath(path), ec));
}

bool isLink(const QString &path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool sameFile(const QString &a, const QString &b)
{
    std::error_code ec;
    return fs::equivalent(nativePath(a), nativePath(b), ec);
}

// Why the source cannot be copied, moved, deleted or renamed; empty when it can.
QString sourceProblem(const QString &source)
{
    std::error_code ec;
    const fs::file_status status = fs::status(nativePath(source), ec);
    if (!fs::exists(status))
        return ec ? reasonOf(ec)
                  : reasonOf(std::make_error_code(std::errc::no_such_file_or_directory));
    if (fs::is_directory(status))
        return QStringLiteral("%1 is a folder, not a file.").arg(source);
    return {};
}

// Why Copy or Move cannot go ahead: the source first, then the destination;
// empty when it can.
QString transferProblem(const FileOperationRequest &request, const QString &source,
                        const QString &destination, bool replaceExisting)
{
    // A link is moved as a link, whatever it points at (or if at nothing).
    const bool movedAsLink = request.operation == FileOperation::Move && isLink(source);
    if (QString problem = movedAsLink ? QString() : sourceProblem(source); !problem.isEmpty())
        return problem;
    std::error_code ec;
    if (!fs::is_directory(nativePath(request.target), ec))
        return QStringLiteral("The target folder %1 does not exist.").arg(request.target);
    if (sameFile(source, destination))
        return QStringLiteral("The source and the target are the same file.");
    if (nameTaken(destination)) {
        if (fs::is_directory(nativePath(destination), ec))
            return QStringLiteral("There is a folder named %1 in the target folder.")
                .arg(request.fileName);
        if (!replaceExisting)
            return QStringLiteral("%1 already exists in the target folder.").arg(request.fileName);
    }
    return {};
}

QString systemReason(int error)
{
    return reasonOf(std::error_code(error, std::generic_category()));
}

// A fresh name beside destination for the copy to be written under.
QByteArray temporaryBeside(const QFileInfo &destination)
{
    return QFile::encodeName(destination.dir().filePath(
        QStringLiteral(".%1.%2.part")
            .arg(destination.fileName(), QString::number(QRandomGenerator::global()->generate()))));
}

// Writes all of the source descriptor into the target one; 0 or the errno of
// the failure, so that a full disk is reported as such.
int copyContents(int from, int to)
{
    std::vector<char> buffer(1 << 17);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer.data() + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return errno;
            done += put;
        }
    }
}

// Makes the temporary copy of the regular file source: its bytes and mode,
// and for a move also its owner (where we may give it) and its times.
// Returns why it failed, or nothing; on failure nothing of ours is left behind.
QString copyFileTo(const QString &sourceFile, const QByteArray &temporary, bool move,
                   bool *nameTakenByOthers)
{
    int from = -1;
    try {
        from = UserFiles::openForReading(sourceFile);
    } catch (const FileError &e) {
        return e.message();
    }
    struct stat st = {};
    ::fstat(from, &st);
    const int to = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (to < 0) {
        const int error = errno;
        ::close(from);
        *nameTakenByOthers = error == EEXIST;
        return systemReason(error);
    }
    int error = copyContents(from, to);
    ::close(from);
    if (!error && move) {
        // As mv does: the owner where we may give it (which clears set-id
        // bits, so before the mode), the times always.
        if (::fchown(to, st.st_uid, st.st_gid) != 0)
            st.st_mode &= ~mode_t(S_ISUID | S_ISGID);
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (::futimens(to, times) != 0)
            error = errno;
    }
    if (!error && ::fchmod(to, st.st_mode & (move ? 07777 : 0777)) != 0)
        error = errno;
    if (!error && ::fsync(to) != 0)
        error = errno;
    if (::close(to) != 0 && !error)
        error = errno;
    if (!error)
        return {};
    ::unlink(temporary.constData());
    return systemReason(error);
}

// Moves a link as a link: a new one with the same target, owner and times.
QString copyLinkTo(const QString &sourceFile, const QByteArray &temporary, bool *nameTakenByOthers)
{
    const QByteArray source = QFile::encodeName(sourceFile);
    struct stat st = {};
    if (::lstat(source.constData(), &st) != 0)
        return systemReason(errno);
    std::vector<char> target(size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
    const ssize_t n = ::readlink(source.constData(), target.data(), target.size() - 1);
    if (n < 0)
        return systemReason(errno);
    target[size_t(n)] = '\0';
    if (::symlink(target.data(), temporary.constData()) != 0) {
        const int error = errno;
        *nameTakenByOthers = error == EEXIST;
        return systemReason(error);
    }
    // The owner only where we may give it, as mv does; a link has no mode.
    if (::lchown(temporary.constData(), st.st_uid, st.st_gid) != 0 && errno != EPERM) {
        const int error = errno;
        ::unlink(temporary.constData());
        return systemReason(error);
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::utimensat(AT_FDCWD, temporary.constData(), times, AT_SYMLINK_NOFOLLOW) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return systemReason(error);
    }
    return {};
}

// Copies source next to destination under a temporary name and only then
// renames it over destination: a copy that fails half-way (a full disk, a
// vanished source) leaves an existing destination as it was. A move keeps
// what mv keeps: times, mode, owner where allowed, and a link stays a link.
QString copyThenRename(const QString &sourceFile, const QString &destinationFile, bool move)
{
    const QFileInfo destinationInfo(destinationFile);
    const bool link = move && isLink(sourceFile);
    QByteArray temporary;
    QString why;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporaryBeside(destinationInfo);
        bool taken = false;
        why = link ? copyLinkTo(sourceFile, temporary, &taken)
                   : copyFileTo(sourceFile, temporary, move, &taken);
        // Someone else's file has that name: nothing of ours to clean.
        if (!taken)
            break;
    }
    if (!why.isEmpty())
        return why;
    if (::rename(temporary.constData(), QFile::encodeName(destinationFile).constData()) != 0) {
        why = systemReason(errno);
        ::unlink(temporary.constData());
    }
    return why;
}

FileOperationResult copyFile(const FileOperationRequest &request, bool replaceExisting)
{
    const QString source = sourcePath(request);
    const QString destination = fileOperationDestination(request);
    if (QString problem = transferProblem(request, source, destination, replaceExisting);
        !problem.isEmpty())
        return failure(problem);
    if (const QString why = copyThenRename(source, destination, false); !why.isEmpty())
        return failure(why);
    return {true, {}};
}

FileOperationResult moveFile(const FileOperationRequest &request, bool replaceExisting)
{
    const QString source = sourcePath(request);
    const QString destination = fileOperationDestination(request);
    if (QString problem = transferProblem(request, source, destination, replaceExisting);
        !problem.isEmpty())
        return failure(problem);

    // On one file system a rename moves the file in one step.
    std::error_code ec;
    fs::rename(nativePath(source), nativePath(destination), ec);
    if (!ec)
        return {true, {}};
    if (ec != std::errc::cross_device_link)
        return failure(reasonOf(ec));

    // Across file systems: the original goes only once the copy is complete.
    if (const QString why = copyThenRename(source, destination, true); !why.isEmpty())
        return failure(why);
    fs::remove(nativePath(source), ec);
    if (ec)
        return failure(
            QStringLiteral("The file was copied to the target, but the original could not be "
                           "removed: %1")
                .arg(reasonOf(ec)));
    return {true, {}};
}

FileOperationResult deleteFile(const FileOperationRequest &request)
{
    const QString source = sourcePath(request);
    if (QString problem = sourceProblem(source); !problem.isEmpty())
        return failure(problem);
    QFile file(source);
    if (!file.moveToTrash())
        return failure(file.errorString());
    return {true, {}};
}

FileOperationResult renameFile(const FileOperationRequest &request)
{
    const QString source = sourcePath(request);
    const QString destination = fileOperationDestination(request);
    if (destination.isEmpty())
        return failure(QStringLiteral("The new name is empty."));
    if (QString problem = sourceProblem(source); !problem.isEmpty())
        return failure(problem);
    if (destination == source)
        return {true, {}};
    if (nameTaken(destination))
        return failure(QStringLiteral("%1 already exists.").arg(destination));
    QFile file(source);
    if (!file.rename(destination))
        return failure(file.errorString());
    return {true, {}};
}

} // namespace

QString fileOperationDestination(const FileOperationRequest &request)
{
    switch (request.operation) {
    case FileOperation::Copy:
    case FileOperation::Move:
        return QDir::cleanPath(QDir(request.target).filePath(request.fileName));
    case FileOperation::Rename:
        if (request.target.trimmed().isEmpty())
            return {};
        return QDir::cleanPath(QDir(request.sourceFolder).filePath(request.target));
    case FileOperation::Delete:
        break;
    }
    return {};
}

bool fileOperationWouldReplace(const FileOperationRequest &request)
{
    if (request.operation != FileOperation::Copy && request.operation != FileOperation::Move)
        return false;
    const QString destination = fileOperationDestination(request);
    // A folder in the way is never replaced, so there is nothing to ask.
    std::error_code ec;
    return nameTaken(destination) && !fs::is_directory(nativePath(destination), ec) &&
           !sameFile(sourcePath(request), destination);
}

FileOperationResult runFileOperation(const FileOperationRequest &request, bool replaceExisting)
{
    switch (request.operation) {
    case FileOperation::Copy:
        return copyFile(request, replaceExisting);
    case FileOperation::Move:
        return moveFile(request, replaceExisting);
    case FileOperation::Delete:
        return deleteFile(request);
    case FileOperation::Rename:
        return renameFile(request);
    }
    return failure(QStringLiteral("Unknown file operation."));
}

QString fileOperationMessage(FileOperation operation, bool ok)
{
    QString name;
    switch (operation) {
    case FileOperation::Copy:
        name = QStringLiteral("Copy");
        break;
    case FileOperation::Delete:
        name = QStringLiteral("Delete");
        break;
    case FileOperation::Move:
        name = QStringLiteral("Move");
        break;
    case FileOperation::Rename:
        name = QStringLiteral("Rename");
        break;
    }
    return (ok ? QStringLiteral("Success ") : QStringLiteral("Fail ")) + name;
}
