#include "tools/ftp/ftp_listing.h"

#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTimeZone>

namespace FtpListing {

namespace {

// Far beyond any name a server's file system allows.
constexpr qsizetype kLongestLine = 16 * 1024;

bool allDigits(QByteArrayView s)
{
    if (s.isEmpty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

int monthNumber(QByteArrayView token)
{
    static const char *const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                         "jul", "aug", "sep", "oct", "nov", "dec"};
    if (token.size() != 3)
        return 0;
    for (int i = 0; i < 12; ++i)
        if (token.compare(QByteArrayView(months[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

QByteArray chopLineEnd(QByteArray line)
{
    while (line.endsWith('\r') || line.endsWith('\n'))
        line.chop(1);
    return line;
}

// A name no FTP command can address (a stray CR inside a line, "/", "..")
// is left out of the list rather than offered for commands that would fail.
bool acceptableName(const QString &name)
{
    return nameProblem(name).isEmpty();
}

QDateTime mlsdTime(const QByteArray &value)
{
    // YYYYMMDDHHMMSS, optionally followed by fractions of a second.
    const QByteArray digits = value.left(14);
    if (!allDigits(digits) || digits.size() != 14)
        return {};
    const QDate date(digits.mid(0, 4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt());
    const QTime time(digits.mid(8, 2).toInt(), digits.mid(10, 2).toInt(),
                     digits.mid(12, 2).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

struct Token
{
    qsizetype begin;
    qsizetype end;
};

QList<Token> tokenize(const QByteArray &line)
{
    QList<Token> tokens;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            break;
        const qsizetype begin = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        tokens.append({begin, i});
    }
    return tokens;
}

bool parseUnixLine(const QByteArray &line, FtpEntry &entry, const QDateTime &now)
{
    const char kind = line[0];
    if (!QByteArrayView("-dlbcps").contains(kind))
        return false;
    const QList<Token> tokens = tokenize(line);
    auto text = [&](int i) {
        return QByteArrayView(line).sliced(tokens[i].begin, tokens[i].end - tokens[i].begin);
    };
    // Owner and group columns vary between servers (some omit the group, some
    // put spaces in names), so the date is found by its shape: month, day, and
    // a year or a time, after the size.
    for (int i = 2; i + 3 < tokens.size(); ++i) {
        const int month = monthNumber(text(i));
        if (month == 0 || !allDigits(text(i - 1)) || !allDigits(text(i + 1)))
            continue;
        const int day = text(i + 1).toInt();
        const QByteArrayView yearOrTime = text(i + 2);
        QDate date;
        QTime time(0, 0);
        if (yearOrTime.size() == 4 && allDigits(yearOrTime)) {
            date = QDate(yearOrTime.toInt(), month, day);
        } else if (yearOrTime.size() == 5 && yearOrTime[2] == ':') {
            time = QTime(yearOrTime.first(2).toInt(), yearOrTime.sliced(3).toInt());
            const QDate today = now.date();
            date = QDate(today.year(), month, day);
            if (date.isValid() && QDateTime(date, time, Qt::UTC) > now.addDays(1))
                date = QDate(today.year() - 1, month, day);
        } else {
            continue;
        }
        if (!date.isValid() || !time.isValid())
            continue;
        bool ok = false;
        const qint64 size = text(i - 1).toLongLong(&ok);
        if (!ok)
            continue;
        // The name starts after the one blank that follows the year or time.
        const qsizetype nameStart = tokens[i + 2].end + 1;
        QByteArray name = line.mid(nameStart);
        if (kind == 'l') {
            const qsizetype arrow = name.indexOf(" -> ");
            if (arrow > 0)
                name.truncate(arrow);
        }
        entry.name = QString::fromUtf8(name);
        entry.isDir = kind == 'd';
        entry.size = entry.isDir ? 0 : size;
        entry.modified = QDateTime(date, time, Qt::UTC);
        return !entry.name.isEmpty();
    }
    return false;
}

bool parseDosLine(const QByteArray &line, FtpEntry &entry)
{
    static const QRegularExpression dos(
        QStringLiteral("^(\\d\\d)-(\\d\\d)-(\\d\\d|\\d{4})\\s+(\\d\\d?):(\\d\\d)\\s*([AaPp][Mm])?"
                       "\\s+(<DIR>|\\d+)\\s+(.+)$"));
    const QRegularExpressionMatch m = dos.match(QString::fromUtf8(line));
    if (!m.hasMatch())
        return false;
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 70 ? 2000 : 1900;
    int hour = m.captured(4).toInt();
    const QString half = m.captured(6).toUpper();
    if (!half.isEmpty()) {
        if (hour < 1 || hour > 12)
            return false;
        hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
    }
    const QDate date(year, m.captured(1).toInt(), m.captured(2).toInt());
    const QTime time(hour, m.captured(5).toInt());
    if (!date.isValid() || !time.isValid())
        return false;
    entry.isDir = m.captured(7) == QLatin1String("<DIR>");
    entry.size = entry.isDir ? 0 : m.captured(7).toLongLong();
    entry.name = m.captured(8);
    entry.modified = QDateTime(date, time, Qt::UTC);
    return true;
}

} // namespace

QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.sliced(dot + 1);
}

FileType folderType()
{
    static const QMimeDatabase db;
    const QString comment = db.mimeTypeForName(QStringLiteral("inode/directory")).comment();
    return {comment.isEmpty() ? QStringLiteral("Folder") : comment, QStringLiteral("folder"), {}};
}

FileType describeExtension(const QString &extension)
{
    static const QMimeDatabase db;
    const QMimeType mime =
        db.mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
    FileType type{{}, mime.iconName(), mime.genericIconName()};
    if (!extension.isEmpty() && mime.isValid() && !mime.isDefault() && !mime.comment().isEmpty())
        type.text = mime.comment();
    else
        type.text = extension.isEmpty() ? QStringLiteral("File")
                                        : extension.toUpper() + QStringLiteral(" File");
    return type;
}

int compareKeys(const SortKey &a, const SortKey &b, SortColumn column)
{
    auto sign = [](int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); };
    // Compares " " + x with y without building the text: a folder's key
    // starts with a blank so that folders lead.
    auto blankFirst = [&](QStringView x, QStringView y) {
        if (y.isEmpty())
            return 1;
        if (y.front() != QLatin1Char(' '))
            return QChar(QLatin1Char(' ')) < y.front() ? -1 : 1;
        return sign(x.compare(y.sliced(1), Qt::CaseSensitive));
    };
    auto ordinal = [&](bool xBlank, QStringView x, bool yBlank, QStringView y) {
        if (xBlank == yBlank)
            return sign(x.compare(y, Qt::CaseSensitive));
        return xBlank ? blankFirst(x, y) : -blankFirst(y, x);
    };
    switch (column) {
    case SortColumn::Name:
        return ordinal(a.isDir, a.name, b.isDir, b.name);
    case SortColumn::Type:
        return ordinal(a.isDir, a.isDir ? a.name : a.type, b.isDir, b.isDir ? b.name : b.type);
    case SortColumn::Size: {
        const qint64 x = a.isDir ? -1 : a.size;
        const qint64 y = b.isDir ? -1 : b.size;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case SortColumn::Date:
        if (a.modifiedMs == FtpEntryTable::kNoTime || b.modifiedMs == FtpEntryTable::kNoTime)
            return 0;
        return a.modifiedMs < b.modifiedMs ? -1 : (a.modifiedMs > b.modifiedMs ? 1 : 0);
    }
    return 0;
}

bool parseMlsdLine(const QByteArray &rawLine, FtpEntry &entry)
{
    const QByteArray line = chopLineEnd(rawLine);
    const qsizetype space = line.indexOf(' ');
    if (space < 0)
        return false;
    entry = FtpEntry{};
    entry.name = QString::fromUtf8(line.mid(space + 1));
    bool typeSeen = false;
    for (const QByteArray &fact : line.left(space).split(';')) {
        const qsizetype eq = fact.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = fact.left(eq).toLower();
        const QByteArray value = fact.mid(eq + 1);
        if (key == "type") {
            const QByteArray type = value.toLower();
            if (type == "cdir" || type == "pdir")
                return false;
            entry.isDir = type == "dir";
            typeSeen = true;
        } else if (key == "size") {
            bool ok = false;
            const qint64 size = value.toLongLong(&ok);
            if (ok && size >= 0)
                entry.size = size;
        } else if (key == "modify") {
            entry.modified = mlsdTime(value);
        }
    }
    if (entry.isDir)
        entry.size = 0;
    return typeSeen && !entry.name.isEmpty();
}

bool parseListLine(const QByteArray &rawLine, FtpEntry &entry, const QDateTime &now)
{
    const QByteArray line = chopLineEnd(rawLine);
    if (line.size() < 10)
        return false;
    entry = FtpEntry{};
    if (line[0] >= '0' && line[0] <= '9')
        return parseDosLine(line, entry);
    return parseUnixLine(line, entry, now);
}

QList<FtpEntry> parseMlsd(const QByteArray &reply)
{
    FtpEntryTable table;
    Parser parser(table, Parser::Format::Mlsd);
    parser.feed(reply);
    parser.finish();
    return table.toList();
}

QList<FtpEntry> parseList(const QByteArray &reply, const QDateTime &now)
{
    FtpEntryTable table;
    Parser parser(table, Parser::Format::List, now);
    parser.feed(reply);
    parser.finish();
    return table.toList();
}

Parser::Parser(FtpEntryTable &table, Format format, const QDateTime &now)
    : m_table(table), m_format(format), m_now(now.isValid() ? now : QDateTime::currentDateTimeUtc())
{
}

void Parser::feed(QByteArrayView data)
{
    while (!data.isEmpty()) {
        const qsizetype end = data.indexOf('\n');
        const QByteArrayView piece = end < 0 ? data : data.first(end);
        if (!m_skipping) {
            if (m_pending.size() + piece.size() > kLongestLine) {
                // No server writes a name this long; a line that never ends
                // must not fill the memory.
                m_pending.clear();
                m_skipping = true;
            } else if (end >= 0 && m_pending.isEmpty()) {
                takeLine(piece);
            } else {
                m_pending.append(piece);
            }
        }
        if (end < 0)
            return;
        if (!m_skipping && !m_pending.isEmpty())
            takeLine(m_pending);
        m_pending.clear();
        m_skipping = false;
        data = data.sliced(end + 1);
    }
}

void Parser::finish()
{
    if (!m_skipping && !m_pending.isEmpty())
        takeLine(m_pending);
    m_pending.clear();
    m_skipping = false;
}

void Parser::takeLine(QByteArrayView view)
{
    const QByteArray line = QByteArray::fromRawData(view.data(), view.size());
    FtpEntry entry;
    const bool parsed =
        m_format == Format::Mlsd ? parseMlsdLine(line, entry) : parseListLine(line, entry, m_now);
    if (parsed && acceptableName(entry.name))
        m_table.append(entry);
}

QDateTime shownTime(const QDateTime &modifiedUtc)
{
    if (!modifiedUtc.isValid())
        return {};
    QDateTime local = modifiedUtc.toLocalTime();
    const QTime t = local.time();
    local.setTime(QTime(t.hour(), t.minute(), t.second() - t.second() % 2));
    return local;
}

QString typeText(const QString &name, bool isDir)
{
    return isDir ? folderType().text : describeExtension(extensionOf(name)).text;
}

QString nameProblem(const QString &name)
{
    bool lineBreak = false;
    bool slash = false;
    bool undecodable = false;
    for (QChar c : name) {
        lineBreak = lineBreak || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.isNull();
        slash = slash || c == QLatin1Char('/');
        // Bytes that were no UTF-8 were read as U+FFFD; sent back they would
        // name another file or none.
        undecodable = undecodable || c == QChar(QChar::ReplacementCharacter);
    }
    const bool noName = name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..");
    if (!lineBreak && !slash && !noName && !undecodable)
        return {};
    QString shown = name;
    shown.replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QChar(0), QLatin1String("\\0"));
    if (lineBreak)
        return QStringLiteral("The name \"%1\" contains a line break or NUL character, which an "
                              "FTP command cannot carry.")
            .arg(shown);
    if (slash)
        return QStringLiteral("The name \"%1\" contains \"/\"; give a name without a folder part.")
            .arg(shown);
    if (undecodable)
        return QStringLiteral("The name \"%1\" is not valid UTF-8 and cannot be addressed.")
            .arg(shown);
    return QStringLiteral("\"%1\" cannot name a file or folder.").arg(shown);
}

namespace {

QString grouped(qint64 n)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(n);
}

} // namespace

QString completedText(qint64 totalBytes, int fileCount)
{
    return QStringLiteral("Transfer completed (%1 bytes in %2 files)")
        .arg(grouped(totalBytes))
        .arg(fileCount);
}

QString progressText(const QString &dir, qsizetype entries)
{
    return QStringLiteral("Transferring data for %1 (%2 entries so far)")
        .arg(dir, grouped(entries));
}

QString cappedText(qsizetype seen, qsizetype kept)
{
    return QStringLiteral("This folder holds %1 entries; the list shows only the first %2.")
        .arg(grouped(seen), grouped(kept));
}

int compare(const FtpEntry &a, const QString &aType, const FtpEntry &b, const QString &bType,
            SortColumn column)
{
    auto key = [](const FtpEntry &e, const QString &type) {
        return SortKey{e.name, type, e.isDir, e.size,
                       e.modified.isValid() ? e.modified.toMSecsSinceEpoch()
                                            : FtpEntryTable::kNoTime};
    };
    return compareKeys(key(a, aType), key(b, bType), column);
}

} // namespace FtpListing

void FtpEntryTable::append(const FtpEntry &entry)
{
    ++m_seen;
    if (!entry.isDir) {
        ++m_files;
        m_bytes += entry.size;
    }
    if (size() >= m_limit || m_names.size() + entry.name.size() > kMostNameChars)
        return;
    if (m_types.isEmpty())
        m_types = {FtpListing::folderType(), FtpListing::FileType()};
    Record r;
    r.size = entry.isDir ? 0 : entry.size;
    r.modified = entry.modified.isValid() ? entry.modified.toMSecsSinceEpoch() : kNoTime;
    r.nameStart = quint32(m_names.size());
    r.nameLength = quint32(entry.name.size());
    r.type = typeFor(entry.name, entry.isDir);
    r.isDir = entry.isDir;
    m_names += entry.name;
    m_records.push_back(r);
}

quint16 FtpEntryTable::typeFor(const QString &name, bool isDir)
{
    if (isDir)
        return kFolderType;
    const QString extension = FtpListing::extensionOf(name);
    const auto known = m_typeByExtension.constFind(extension);
    if (known != m_typeByExtension.constEnd())
        return known.value();
    // A listing of endless made-up extensions must not grow the table without end.
    if (m_types.size() >= kMostTypes)
        return kUnkeptType;
    m_types.append(FtpListing::describeExtension(extension));
    const auto index = quint16(m_types.size() - 1);
    m_typeByExtension.insert(extension, index);
    return index;
}

const FtpListing::FileType &FtpEntryTable::typeOf(qsizetype i, FtpListing::FileType &scratch) const
{
    const quint16 type = m_records[size_t(i)].type;
    if (type != kUnkeptType)
        return m_types[type];
    scratch = FtpListing::describeExtension(FtpListing::extensionOf(name(i).toString()));
    return scratch;
}

QDateTime FtpEntryTable::modified(qsizetype i) const
{
    const qint64 ms = modifiedMs(i);
    return ms == kNoTime ? QDateTime() : QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

QString FtpEntryTable::typeText(qsizetype i) const
{
    FtpListing::FileType scratch;
    return typeOf(i, scratch).text;
}

QString FtpEntryTable::iconName(qsizetype i) const
{
    FtpListing::FileType scratch;
    return typeOf(i, scratch).iconName;
}

QString FtpEntryTable::genericIconName(qsizetype i) const
{
    FtpListing::FileType scratch;
    return typeOf(i, scratch).genericIconName;
}

FtpEntry FtpEntryTable::entry(qsizetype i) const
{
    return FtpEntry{name(i).toString(), isDir(i), fileSize(i), modified(i)};
}

QList<FtpEntry> FtpEntryTable::toList() const
{
    QList<FtpEntry> entries;
    entries.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        entries.append(entry(i));
    return entries;
}

FtpListing::SortKey FtpEntryTable::sortKey(qsizetype i, bool withType,
                                           FtpListing::FileType &scratch) const
{
    const Record &r = m_records[size_t(i)];
    QStringView type;
    if (withType && !r.isDir)
        type = typeOf(i, scratch).text;
    return {name(i), type, r.isDir, r.size, r.modified};
}
