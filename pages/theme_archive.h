#pragma once

#include <QString>
#include <QStringList>

// The theme archives: listing them and unpacking their pictures into a folder
// the user picks. Entries that would land outside that folder (absolute
// names, "..", links) make the whole archive refused.
namespace Pages {

struct ArchiveListing
{
    QStringList names; // the files, in archive order
    QString error;     // why the archive cannot be used; empty when it can
};
ArchiveListing listArchive(const QString &zipPath);

enum class ExistingFiles
{
    Replace,
    Keep,
};

struct ExtractResult
{
    QStringList written; // full paths of the files written
    QStringList kept;    // names left alone because they existed
    QString error;       // empty on success; on failure nothing new is left behind
};
ExtractResult extractArchive(const QString &zipPath, const QString &folder, ExistingFiles existing);

// The archive's names that already exist in folder.
QStringList existingNames(const QStringList &names, const QString &folder);

} // namespace Pages
