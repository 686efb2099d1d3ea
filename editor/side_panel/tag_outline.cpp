#include "editor/side_panel/tag_outline.h"

namespace TagOutline {

ReadResult read(const QString &text)
{
    ReadResult result;
    QStringList lines = text.split(QLatin1Char('\n'));
    // The break after the last line does not start another node.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    int previous = -1;
    for (QString line : std::as_const(lines)) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        int level = 0;
        while (level < line.size() && (line.at(level) == '\t' || line.at(level) == ' '))
            ++level;
        const QString item = line.mid(level);
        if (level > previous + 1) {
            result.error =
                QStringLiteral("Invalid level (%1) for item \"%2\"").arg(level).arg(item);
            return result;
        }
        result.items.append({level, item});
        previous = level;
    }
    return result;
}

QString write(const QList<Item> &items)
{
    QString out;
    for (const Item &item : items) {
        out.append(QString(item.level, QLatin1Char('\t')));
        out.append(item.text);
        out.append(QLatin1String("\r\n"));
    }
    return out;
}

} // namespace TagOutline
