#include "tools/ftp/ftp_listing.h"

#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTimeZone>

namespace FtpListing {

namespace {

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
    QList<FtpEntry> entries;
    for (const QByteArray &line : reply.split('\n')) {
        FtpEntry entry;
        if (parseMlsdLine(line, entry) && acceptableName(entry.name))
            entries.append(entry);
    }
    return entries;
}

QList<FtpEntry> parseList(const QByteArray &reply, const QDateTime &now)
{
    QList<FtpEntry> entries;
    for (const QByteArray &line : reply.split('\n')) {
        FtpEntry entry;
        if (parseListLine(line, entry, now) && acceptableName(entry.name))
            entries.append(entry);
    }
    return entries;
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
    static const QMimeDatabase db;
    if (isDir) {
        const QString comment = db.mimeTypeForName(QStringLiteral("inode/directory")).comment();
        return comment.isEmpty() ? QStringLiteral("Folder") : comment;
    }
    const QMimeType mime = db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    if (mime.isValid() && !mime.isDefault() && !mime.comment().isEmpty())
        return mime.comment();
    const QString suffix = QFileInfo(name).suffix().toUpper();
    return suffix.isEmpty() ? QStringLiteral("File") : suffix + QStringLiteral(" File");
}

QString nameProblem(const QString &name)
{
    QString shown = name;
    shown.replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QChar(0), QLatin1String("\\0"));
    if (name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')) ||
        name.contains(QChar(0)))
        return QStringLiteral("The name \"%1\" contains a line break or NUL character, which an "
                              "FTP command cannot carry.")
            .arg(shown);
    if (name.contains(QLatin1Char('/')))
        return QStringLiteral("The name \"%1\" contains \"/\"; give a name without a folder part.")
            .arg(shown);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("\"%1\" cannot name a file or folder.").arg(shown);
    return {};
}

QString completedText(qint64 totalBytes, int fileCount)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return QStringLiteral("Transfer completed (%1 bytes in %2 files)")
        .arg(locale.toString(totalBytes))
        .arg(fileCount);
}

int compare(const FtpEntry &a, const QString &aType, const FtpEntry &b, const QString &bType,
            SortColumn column)
{
    auto ordinal = [](const QString &x, const QString &y) {
        const int c = QString::compare(x, y, Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    };
    auto folderKey = [](const FtpEntry &e) { return QLatin1Char(' ') + e.name; };
    switch (column) {
    case SortColumn::Name:
        return ordinal(a.isDir ? folderKey(a) : a.name, b.isDir ? folderKey(b) : b.name);
    case SortColumn::Type:
        return ordinal(a.isDir ? folderKey(a) : aType, b.isDir ? folderKey(b) : bType);
    case SortColumn::Size: {
        const qint64 x = a.isDir ? -1 : a.size;
        const qint64 y = b.isDir ? -1 : b.size;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case SortColumn::Date:
        if (!a.modified.isValid() || !b.modified.isValid())
            return 0;
        return a.modified < b.modified ? -1 : (a.modified > b.modified ? 1 : 0);
    }
    return 0;
}

} // namespace FtpListing
