#pragma once

#include "tools/ftp/ftp_client.h"

#include <QDateTime>
#include <QString>

// A page opened from the server for editing: fetched into a local copy, and
// stored back only over the version it was opened from.
namespace RemoteEdit {

// What a file on the server looked like: a change by anyone else shows in
// its size or modification time.
struct Stamp
{
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const Stamp &) const = default;
};

enum class Outcome
{
    Stored,
    ChangedOnServer, // nothing written: the server's copy is not the one opened
    Failed,
};

struct Result
{
    Outcome outcome = Outcome::Failed;
    Stamp stamp; // the server's copy after storing, or as found when changed
    QString error;
    QString keptCopy; // fetch: where an earlier, different local copy was put aside
};

// Pages, style sheets and scripts: the files a hand-written site is made of.
bool isEditable(const QString &name);

// "sftp://user@host:22/folder/page.html", what the document window shows.
QString address(const FtpSettings &settings, const QString &dir, const QString &name);

// The local copy's path under cacheRoot: one folder per server, then the
// remote path. Folder names that could climb out of cacheRoot are replaced.
QString localCopyPath(const QString &cacheRoot, const FtpSettings &settings, const QString &dir,
                      const QString &name);

// Fetches dir/name into localPath; the stamp is the server's copy.
Result fetch(FtpClient &client, const QString &dir, const QString &name, const QString &localPath);

// Stores localPath as dir/name if the server's copy still has the stamp it
// was opened with, or whatever it has when force is set. The server's copy is
// replaced only by a whole one.
Result store(FtpClient &client, const QString &localPath, const QString &dir, const QString &name,
             const Stamp &opened, bool force);

} // namespace RemoteEdit
