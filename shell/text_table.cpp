#include "shell/text_table.h"

#include <QStringList>

namespace TextTable {

QList<Line> dataLines(const QString &table, Comments comments)
{
    QList<Line> out;
    const QStringList lines = table.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        const QString &commentSign = comments == Comments::AfterIndent ? trimmed : line;
        if (trimmed.isEmpty() || commentSign.startsWith('#'))
            continue;
        out.append({i + 1, line});
    }
    return out;
}

} // namespace TextTable
