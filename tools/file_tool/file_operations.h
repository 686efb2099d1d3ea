#pragma once

#include <QString>

// Copying, moving, deleting and renaming one file, as the File Operator window
// does it. Nothing here ever loses a file: deleting moves it to the desktop's
// trash, an existing target is only replaced when the caller says so, and a
// replaced or moved file is written completely before anything is removed.
enum class FileOperation
{
    Copy,
    Delete,
    Move,
    Rename
};

struct FileOperationRequest
{
    FileOperation operation = FileOperation::Copy;
    QString sourceFolder;
    QString fileName;
    // Copy and Move: the target folder. Rename: the new name, either a full
    // path or a name relative to the source folder. Delete: unused.
    QString target;
};

struct FileOperationResult
{
    bool ok = false;
    // Why it failed, in the system's words where the system gave a reason.
    QString reason;
};

// The file the operation would create (empty for Delete).
QString fileOperationDestination(const FileOperationRequest &request);

// True when a file (not a folder) already exists at the destination and is not
// the source file itself, so Copy or Move would replace it.
bool fileOperationWouldReplace(const FileOperationRequest &request);

// Runs the operation. An existing destination is replaced only when
// replaceExisting is set (Rename never replaces one).
FileOperationResult runFileOperation(const FileOperationRequest &request,
                                     bool replaceExisting = false);

// "Success Copy", "Fail Delete", ...
QString fileOperationMessage(FileOperation operation, bool ok);
