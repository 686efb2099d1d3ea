#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>

class QFile;

// Files the user names (documents, tag lists, pictures, sounds, files to
// upload or compress) are read only when they are regular files. A named
// pipe would block the open until someone writes to it and a device such as
// /dev/zero never ends, so folders, devices, pipes and sockets are refused at
// once. Every function throws FileError: message() names the file, reason()
// says why for callers that name the file themselves.
namespace UserFiles {

// Looks without opening (a stat, following links), for callers that hand the
// path to a library which opens it itself.
void checkReadable(const QString &path);

// Opens path for reading without ever blocking, checks what was opened and
// returns the descriptor (close-on-exec, blocking reads) for the caller to
// close.
int openForReading(const QString &path);

// The same, owned by file (which then has no file name of its own).
void openForReading(QFile &file, const QString &path);

// The whole file.
QByteArray readAll(const QString &path);
// The rest of the file open on fd (from openForReading), which it closes,
// on any thread. Stops early, with what it read so far, once cancel is set.
QByteArray readAll(int fd, const QString &path, const std::atomic_bool *cancel = nullptr);

} // namespace UserFiles
