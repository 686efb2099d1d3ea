#pragma once

#include <QString>

#include <array>

// Figures of the "Document Weight" tab: a saved file's size and how long it
// takes to download over the classic dial-up and ISDN lines.
namespace DocumentWeight {

struct Line
{
    const char *label;
    double secondsPerKilobyte;
};

// ISDN is deliberately 0.099999, not 0.1: the figures users compare against
// were computed with it.
inline constexpr std::array<Line, 4> Lines{{
    {"14.4 =", 0.6},
    {"28.8 =", 0.3},
    {"56.6 =", 0.16},
    {"ISDN =", 0.099999},
}};

// A number as the general format shows it: up to 15 significant digits.
QString generalNumber(double value);

// bytes / 1000, e.g. "10" for 10000 bytes.
QString kilobytesText(qint64 bytes);

// (bytes / 1000) × factor rounded to single precision, then " sec":
// 3000 bytes at 0.3 give "0.899999976158142 sec".
QString downloadTimeText(qint64 bytes, double secondsPerKilobyte);

} // namespace DocumentWeight
