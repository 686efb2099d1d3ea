#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Backups of unsaved text: one file per modified document, in a folder of the
// user's data folder that only the user can read. A file's name carries the
// process that writes it, so a later run can tell the backups a crash left
// behind from those another running copy is still writing.
namespace BackupStore {

QString folder();
// A fresh, unique name for one document's backup in folder().
QString newPath();
// Replaces the backup (mode 0600); throws FileError.
void write(const QString &path, const QByteArray &bytes);

struct Entry
{
    QString path;
    QDateTime written;
};

// Backups that no running copy of the program is writing, newest first
// (the single backup file of earlier versions included). inUse lists this
// process's own backups, which are never offered.
QList<Entry> leftOver(const QStringList &inUse);

} // namespace BackupStore
