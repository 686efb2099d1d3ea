#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QDate;
class QDateTime;
class QLocale;

// Commands that drop a fixed text, a time stamp or the date at the caret.
namespace QuickInserts {

struct Entry
{
    QString command;
    QString text;
};

// "command<TAB>text" lines; blank lines and lines starting with "#" are
// skipped. Throws PagelornError naming a line without a command or text.
QList<Entry> parse(const QString &table);
// The program's table of fixed inserts.
QList<Entry> fixedInserts();

// "Last updated " + the date in the locale's short format + "  with Pagelorn 3".
QString timeStamp(const QDate &date, const QLocale &locale);

// The "Insert Date/Time" entries, in menu order, as date-time format strings
// for the locale: short date and long time, short time, long time, short
// date, long date, short date and short time, short date and long time, long
// date and long time, then "d.MM.yyyy" alone, with the short and with the
// long time.
QStringList dateTimeFormats(const QLocale &locale);
// Entry index (0-based) rendered for a moment.
QString formatDateTime(int entry, const QDateTime &moment, const QLocale &locale);

// A time format without its time-zone part: the long time format of most
// locales names the zone, which a time written into a page should not.
QString withoutTimeZone(const QString &format);

} // namespace QuickInserts
