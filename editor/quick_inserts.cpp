#include "editor/quick_inserts.h"

#include "editor/document_text.h"
#include "shell/errors.h"
#include "shell/text_table.h"

#include <QDateTime>
#include <QLocale>

namespace QuickInserts {

QList<Entry> parse(const QString &table)
{
    QList<Entry> out;
    for (const TextTable::Line &line : TextTable::dataLines(table)) {
        const qsizetype tab = line.text.indexOf('\t');
        if (tab <= 0 || tab + 1 >= line.text.size())
            throw PagelornError(
                QStringLiteral("Quick insert table, line %1: expected command<TAB>text")
                    .arg(line.number));
        out.append({line.text.left(tab), line.text.mid(tab + 1)});
    }
    return out;
}

QList<Entry> fixedInserts()
{
    return parse(DocumentText::resourceText(QStringLiteral(":/editor/quick_inserts.txt")));
}

QString timeStamp(const QDate &date, const QLocale &locale)
{
    return QStringLiteral("Last updated ") + locale.toString(date, QLocale::ShortFormat) +
           QStringLiteral("  with Pagelorn 3");
}

QString withoutTimeZone(const QString &format)
{
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == '\'')
            quoted = !quoted;
        if (!quoted && c == 't')
            continue;
        out.append(c);
    }
    return out.simplified();
}

QStringList dateTimeFormats(const QLocale &locale)
{
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString longDate = locale.dateFormat(QLocale::LongFormat);
    const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
    const QString longTime = withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    const QString numeric = QStringLiteral("d.MM.yyyy");
    const QString sp = QStringLiteral(" ");
    return {shortDate + sp + longTime,
            shortTime,
            longTime,
            shortDate,
            longDate,
            shortDate + sp + shortTime,
            shortDate + sp + longTime,
            longDate + sp + longTime,
            numeric,
            numeric + sp + shortTime,
            numeric + sp + longTime};
}

QString formatDateTime(int entry, const QDateTime &moment, const QLocale &locale)
{
    const QStringList formats = dateTimeFormats(locale);
    if (entry < 0 || entry >= formats.size())
        return {};
    return locale.toString(moment, formats[entry]);
}

} // namespace QuickInserts
