#include "tools/file_tool/file_operations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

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
    if (QString problem = sourceProblem(source); !problem.isEmpty())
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

// Copies source next to destination under a temporary name and only then
// renames it over destination: a copy that fails half-way (a full disk, a
// vanished source) leaves an existing destination as it was.
std::error_code copyThenRename(const QString &sourceFile, const QString &destinationFile)
{
    const fs::path source = nativePath(sourceFile);
    const fs::path destination = nativePath(destinationFile);
    const QFileInfo destinationInfo(destinationFile);
    std::error_code ec;
    fs::path temporary;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = nativePath(destinationInfo.dir().filePath(
            QStringLiteral(".%1.%2.part")
                .arg(destinationInfo.fileName(),
                     QString::number(QRandomGenerator::global()->generate()))));
        ec.clear();
        // Without overwrite options copy_file opens the new file exclusively,
        // so file_exists means someone else's file and nothing of ours to clean.
        fs::copy_file(source, temporary, fs::copy_options::none, ec);
        if (ec != std::errc::file_exists)
            break;
    }
    if (ec) {
        if (ec != std::errc::file_exists) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
        }
        return ec;
    }
    fs::rename(temporary, destination, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    }
    return ec;
}

FileOperationResult copyFile(const FileOperationRequest &request, bool replaceExisting)
{
    const QString source = sourcePath(request);
    const QString destination = fileOperationDestination(request);
    if (QString problem = transferProblem(request, source, destination, replaceExisting);
        !problem.isEmpty())
        return failure(problem);
    if (const std::error_code ec = copyThenRename(source, destination))
        return failure(reasonOf(ec));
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
    if ((ec = copyThenRename(source, destination)))
        return failure(reasonOf(ec));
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
