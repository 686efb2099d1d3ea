#include "editor/completion/recent_files.h"

namespace RecentFiles {

QStringList added(QStringList list, const QString &path)
{
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > MaxFiles)
        list.removeLast();
    return list;
}

QStringList fromStored(const QString &value)
{
    QStringList out;
    for (const QString &line : value.split('\n', Qt::SkipEmptyParts))
        if (!out.contains(line) && out.size() < MaxFiles)
            out.append(line);
    return out;
}

QString toStored(const QStringList &list)
{
    return list.join('\n');
}

QString sessionToStored(const QList<SessionDocument> &documents)
{
    QStringList lines;
    for (const SessionDocument &d : documents)
        lines.append(QString::number(d.line) + '\t' + d.path);
    return lines.join('\n');
}

QList<SessionDocument> sessionFromStored(const QString &value)
{
    QList<SessionDocument> out;
    for (const QString &line : value.split('\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf('\t');
        bool ok = false;
        const int number = line.left(tab).toInt(&ok);
        if (tab <= 0 || !ok || number < 0 || tab + 1 >= line.size())
            continue;
        out.append({line.mid(tab + 1), number});
    }
    return out;
}

} // namespace RecentFiles
