#include "tags/colour.h"

#include "editor/document_text.h"

#include <QStringList>

namespace Tags {

QString htmlColour(Rgb c)
{
    return QStringLiteral("#%1%2%3")
        .arg(c.red, 2, 16, QLatin1Char('0'))
        .arg(c.green, 2, 16, QLatin1Char('0'))
        .arg(c.blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::optional<Rgb> decodeBgr(const QString &hex)
{
    bool ok = false;
    const qulonglong value = hex.trimmed().toULongLong(&ok, 16);
    if (!ok || value > 0xFFFFFFFFull)
        return std::nullopt;
    return Rgb{int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)};
}

QList<Rgb> parseCustomColours(const QString &text)
{
    QList<Rgb> out;
    for (const QString &line : text.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        if (const std::optional<Rgb> c = decodeBgr(line.mid(eq + 1)))
            out.append(*c);
    }
    return out;
}

QList<Rgb> presetCustomColours()
{
    return parseCustomColours(
        DocumentText::resourceText(QStringLiteral(":/tags/custom_colours.txt")));
}

} // namespace Tags
