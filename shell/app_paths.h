#pragma once

#include <QByteArray>
#include <QString>

// Every fixed file location of the program, mapped to the XDG folders.
namespace AppPaths {

// Folder holding "pagelorn.ini" (XDG config folder).
QString configDir();
QString iniFile();
// User data: backup, custom tags, clip book, tag lists (XDG data folder).
QString dataDir();
QString backupFile();
// Copies the program can make again, such as pages opened from a server (XDG
// cache folder).
QString cacheDir();
QString customTagsFile();
QString clipBookFile();
// Private per-user scratch folder (mode 0700) for the preview and test pages.
// Checked on every call: it must be a real folder owned by this user and
// closed to others; otherwise a fresh private folder is made for this run.
QString runtimeDir();
QString previewFile();
QString dhtmlTestFile();
// True when path is a folder (not a link) owned by this user that nobody
// else can enter.
bool isPrivateDir(const QString &path);
// Replaces path with bytes without ever writing through a link planted at that
// name: the bytes go to a fresh file of random name (mode 0600) beside it,
// which is then renamed over path. Throws FileError with the system's reason.
void writePrivateFile(const QString &path, const QByteArray &bytes);
// The system's reason for errno, as the user should read it.
QString systemReason(int error);
// Read-only files shipped with the program (help page, themes). Looked up in
// $PAGELORN_DATA_DIR, beside the binary in a build tree, then the install prefix.
QString shippedDataDir();
QString shippedFile(const QString &name);

} // namespace AppPaths
