#pragma once

#include <QByteArray>
#include <QString>

struct MemoryFigures
{
    quint64 totalKb = 0;
    int loadPercent = 0;
};

// Reads /proc/meminfo text: total memory and the share in use.
MemoryFigures parseMemInfo(const QByteArray &meminfo);
// "#,###" + " KB" as the About box shows it.
QString formatKb(quint64 kb);
