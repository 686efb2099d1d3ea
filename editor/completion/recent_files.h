#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The list behind File > Recent Files and the documents reopened at start,
// kept in the settings store as one value each.
namespace RecentFiles {

inline constexpr int MaxFiles = 10;

// The list with path at its head, once, cut to MaxFiles.
QStringList added(QStringList list, const QString &path);
QStringList fromStored(const QString &value);
QString toStored(const QStringList &list);

struct SessionDocument
{
    QString path;
    int line = 0; // the caret's line, from 0
    bool operator==(const SessionDocument &) const = default;
};

QString sessionToStored(const QList<SessionDocument> &documents);
// Lines that do not read as a document are skipped.
QList<SessionDocument> sessionFromStored(const QString &value);

} // namespace RecentFiles
