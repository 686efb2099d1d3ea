#include "tags/tag_form.h"

namespace Tags {

QString qtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split('|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        // "*.*" only matches names with a dot outside Windows; it means every file.
        for (QString &p : patterns)
            if (p.trimmed() == QLatin1String("*.*"))
                p = QStringLiteral("*");
        out.append(QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(' ')));
    }
    return out.join(QLatin1String(";;"));
}

QString memoText(QString plain)
{
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace('\n', QLatin1String("\r\n"));
    return plain;
}

} // namespace Tags
