#include "editor/side_panel/document_weight.h"

namespace DocumentWeight {

QString generalNumber(double value)
{
    return QString::number(value, 'g', 15);
}

QString kilobytesText(qint64 bytes)
{
    return generalNumber(double(bytes) / 1000.0);
}

QString downloadTimeText(qint64 bytes, double secondsPerKilobyte)
{
    const float seconds = float(double(bytes) / 1000.0 * secondsPerKilobyte);
    return generalNumber(double(seconds)) + QStringLiteral(" sec");
}

} // namespace DocumentWeight
