#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One entry of a remote folder as the FTP window shows it.
struct FtpEntry
{
    QString name;
    bool isDir = false;
    qint64 size = 0;
    QDateTime modified; // UTC; invalid when the server gave no usable date

    bool operator==(const FtpEntry &) const = default;
};

namespace FtpListing {

// Parses one line of an MLSD reply ("type=file;size=3;modify=20200101120000; name").
// Returns false for lines that are not entries ("." and ".." included).
bool parseMlsdLine(const QByteArray &line, FtpEntry &entry);

// Parses one line of a LIST reply in the Unix style ("-rw-r--r-- 1 u g 3 Jan  1  2020 a")
// or the DOS style ("01-15-98  03:04PM  1234 a.txt"). Dates without a year take
// the latest year that does not put them more than a day after `now`.
bool parseListLine(const QByteArray &line, FtpEntry &entry, const QDateTime &now);

// Splits a whole reply into entries, dropping lines that are no entries and
// names no folder may hold ("/" inside, "." and "..").
QList<FtpEntry> parseMlsd(const QByteArray &reply);
QList<FtpEntry> parseList(const QByteArray &reply, const QDateTime &now);

// The date shown for a file: the time cut to the two-second steps of a DOS
// date and time, in local time.
QDateTime shownTime(const QDateTime &modifiedUtc);

// Describes a file type from the desktop's MIME database: its comment, or the
// extension in upper case followed by " File" when the database knows nothing.
QString typeText(const QString &name, bool isDir);

// Why a name cannot be sent in an FTP command (a line break or NUL would end
// the command early, "/" would reach another folder), or empty when it can.
QString nameProblem(const QString &name);

// The status after a listing: "Transfer completed (1,234 bytes in 3 files)".
QString completedText(qint64 totalBytes, int fileCount);

enum class SortColumn
{
    Name,
    Size,
    Date,
    Type
};

// Orders two rows as the list does: folders before files by name and type,
// smaller before larger by size (a folder counting as -1), by time for the
// date. An entry named ".." is treated as a folder without a date.
int compare(const FtpEntry &a, const QString &aType, const FtpEntry &b, const QString &bType,
            SortColumn column);

} // namespace FtpListing
