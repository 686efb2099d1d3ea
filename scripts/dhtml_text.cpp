#include "scripts/dhtml_text.h"

#include "shell/errors.h"

#include <QFile>

namespace Dhtml {

QString storedText(const QString &name)
{
    QFile file(QStringLiteral(":/dhtml/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw PagelornError(QStringLiteral("Missing built-in text %1").arg(name));
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith('\n'))
        text.chop(1);
    if (text.isEmpty())
        return {};
    text.replace('\n', QLatin1String("\r\n"));
    return text + QLatin1String("\r\n");
}

} // namespace Dhtml
