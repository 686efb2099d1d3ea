#pragma once

#include <QString>

// Every fixed file location of the program, mapped to the XDG folders.
namespace AppPaths {

// Folder holding "pagelorn.ini" (XDG config folder).
QString configDir();
QString iniFile();
// User data: backup, custom tags, clip book, tag lists (XDG data folder).
QString dataDir();
QString backupFile();
QString customTagsFile();
QString clipBookFile();
// Private per-user scratch folder (mode 0700) for the preview and test pages.
QString runtimeDir();
QString previewFile();
QString dhtmlTestFile();
// Read-only files shipped with the program (help page, themes). Looked up in
// $PAGELORN_DATA_DIR, beside the binary in a build tree, then the install prefix.
QString shippedDataDir();
QString shippedFile(const QString &name);

} // namespace AppPaths
