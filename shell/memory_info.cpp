#include "shell/memory_info.h"

#include <QList>

MemoryFigures parseMemInfo(const QByteArray &meminfo)
{
    MemoryFigures m;
    quint64 available = 0;
    bool haveAvailable = false;
    for (const QByteArray &line : meminfo.split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts[0] == "MemTotal:")
            m.totalKb = parts[1].toULongLong();
        else if (parts[0] == "MemAvailable:") {
            available = parts[1].toULongLong();
            haveAvailable = true;
        }
    }
    if (m.totalKb > 0 && haveAvailable && available <= m.totalKb)
        m.loadPercent = int((m.totalKb - available) * 100 / m.totalKb);
    return m;
}

QString formatKb(quint64 kb)
{
    QString digits = QString::number(kb);
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, ',');
    return digits + QStringLiteral(" KB");
}
