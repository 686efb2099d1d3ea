#pragma once

#include <QString>

// The side panel's two text files (clip book and custom tags): read and
// written whole, lines ended by CR LF.
namespace SideFiles {

// The file's text, or nothing after creating it empty when it is missing.
// Throws FileError when it can be neither read nor created.
QString loadOrCreate(const QString &path);
// Throws FileError; the old file stays whole on failure.
void save(const QString &path, const QString &text);

// A memo's text as file lines: every line, the last included, ends in CR LF.
QString linesToFile(const QString &memoText);
// The file's lines as memo text (no line break after the last line).
QString fileToLines(const QString &fileText);

} // namespace SideFiles
