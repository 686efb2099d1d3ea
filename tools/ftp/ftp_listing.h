#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <limits>
#include <vector>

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

enum class SortColumn
{
    Name,
    Size,
    Date,
    Type
};

// What the Type column says about a file and the icons that go with it.
struct FileType
{
    QString text;
    QString iconName;
    QString genericIconName;
};

// The parts of an entry the list sorts by.
struct SortKey
{
    QStringView name;
    QStringView type;
    bool isDir;
    qint64 size;
    qint64 modifiedMs; // FtpEntryTable::kNoTime when unknown
};

} // namespace FtpListing

// The entries of one remote folder held compactly: a small fixed record per
// entry and every name in one shared buffer, so that a folder of hundreds of
// thousands of entries costs tens of megabytes. Entries beyond the limit are
// counted in the totals but not kept.
class FtpEntryTable
{
public:
    static constexpr qint64 kNoTime = std::numeric_limits<qint64>::min();

    explicit FtpEntryTable(qsizetype limit = std::numeric_limits<qsizetype>::max()) : m_limit(limit)
    {
    }

    // Keeps the entry if the limit allows; the totals count it either way.
    void append(const FtpEntry &entry);

    qsizetype size() const { return qsizetype(m_records.size()); }
    bool isEmpty() const { return m_records.empty(); }
    QStringView name(qsizetype i) const
    {
        const Record &r = m_records[size_t(i)];
        return QStringView(m_names).sliced(r.nameStart, r.nameLength);
    }
    bool isDir(qsizetype i) const { return m_records[size_t(i)].isDir; }
    qint64 fileSize(qsizetype i) const { return m_records[size_t(i)].size; }
    // Milliseconds since the epoch in UTC, or kNoTime.
    qint64 modifiedMs(qsizetype i) const { return m_records[size_t(i)].modified; }
    QDateTime modified(qsizetype i) const;
    // The type text of the Type column, and the icon theme names for it.
    QString typeText(qsizetype i) const;
    // Equal for entries of one type; icons can be kept per type.
    int typeIndex(qsizetype i) const { return m_records[size_t(i)].type; }
    QString iconName(qsizetype i) const;
    QString genericIconName(qsizetype i) const;
    FtpEntry entry(qsizetype i) const;
    QList<FtpEntry> toList() const;

    // Every entry the listing held, kept or not, and the files among them.
    qsizetype seen() const { return m_seen; }
    qsizetype limit() const { return m_limit; }
    bool isCapped() const { return m_seen > size(); }
    int fileCount() const { return m_files; }
    qint64 totalBytes() const { return m_bytes; }

    // What entry i is sorted by (see FtpListing::compareKeys). Its texts live in the table or in
    // scratch; the type is filled in only when withType is set.
    FtpListing::SortKey sortKey(qsizetype i, bool withType, FtpListing::FileType &scratch) const;

private:
    struct Record
    {
        qint64 size;
        qint64 modified;
        quint32 nameStart;
        quint32 nameLength;
        quint16 type;
        bool isDir;
    };
    static constexpr quint16 kFolderType = 0;
    static constexpr quint16 kUnkeptType = 1;
    static constexpr qsizetype kMostTypes = 4096;
    // 16 MB of names: 160 characters for each of 100,000 entries.
    static constexpr qsizetype kMostNameChars = 8 * 1024 * 1024;
    quint16 typeFor(const QString &name, bool isDir);
    const FtpListing::FileType &typeOf(qsizetype i, FtpListing::FileType &scratch) const;

    std::vector<Record> m_records;
    QString m_names;
    // Types are looked up once per extension; 0 is the folder, 1 a type the
    // table stopped keeping (worked out from the name when asked).
    QList<FtpListing::FileType> m_types;
    QHash<QString, quint16> m_typeByExtension;
    qsizetype m_limit;
    qsizetype m_seen = 0;
    int m_files = 0;
    qint64 m_bytes = 0;
};

namespace FtpListing {

// Takes a listing reply piece by piece as it arrives and files its entries in
// a table, never holding more of the reply than one line.
class Parser
{
public:
    enum class Format
    {
        Mlsd,
        List
    };
    // now: see parseListLine; invalid stands for the present moment.
    Parser(FtpEntryTable &table, Format format, const QDateTime &now = {});
    void feed(QByteArrayView data);
    // Takes a last line that has no line end.
    void finish();

private:
    void takeLine(QByteArrayView line);

    FtpEntryTable &m_table;
    Format m_format;
    QDateTime m_now;
    QByteArray m_pending;
    bool m_skipping = false; // inside a line too long to be an entry
};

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

// Describes a file type by its extension from the desktop's MIME database:
// its comment, or the extension in upper case followed by " File" when the
// database knows nothing.
QString typeText(const QString &name, bool isDir);
QString extensionOf(const QString &name);
FileType describeExtension(const QString &extension);
FileType folderType();

// Why a name cannot be sent in an FTP command (a line break or NUL would end
// the command early, "/" would reach another folder), or empty when it can.
QString nameProblem(const QString &name);

// The status after a listing: "Transfer completed (1,234 bytes in 3 files)".
QString completedText(qint64 totalBytes, int fileCount);
// While a long listing arrives: "Transferring data for /dir (50,000 entries so far)".
QString progressText(const QString &dir, qsizetype entries);
// When the list shows only part of a folder.
QString cappedText(qsizetype seen, qsizetype kept);

// Orders two rows as the list does: folders before files by name and type,
// smaller before larger by size (a folder counting as -1), by time for the
// date; entries without a date count as equal to every other by date.
int compareKeys(const SortKey &a, const SortKey &b, SortColumn column);
int compare(const FtpEntry &a, const QString &aType, const FtpEntry &b, const QString &bType,
            SortColumn column);

} // namespace FtpListing
