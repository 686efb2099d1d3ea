#include "scripts/sample_catalogue.h"

#include "shell/errors.h"
#include "shell/text_table.h"

#include <QFile>

namespace Scripts {

QList<CatalogueNode> parseCatalogue(const QString &text)
{
    return TextTable::indentedTree<CatalogueNode>(
        TextTable::dataLines(text), QStringLiteral("Catalogue"), [](QStringList columns) {
            CatalogueNode node;
            node.caption = columns.takeFirst();
            node.columns = columns;
            return node;
        });
}

QList<CatalogueNode> loadCatalogue(const QString &name)
{
    return parseCatalogue(resourceText(name));
}

QString resourceText(const QString &name)
{
    QFile f(QStringLiteral(":/scripts/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw PagelornError(QStringLiteral("Missing script resource %1").arg(name));
    return QString::fromUtf8(f.readAll());
}

QString crlfLines(const QString &text)
{
    QString plain = text;
    plain.remove('\r');
    if (plain.isEmpty())
        return {};
    if (plain.endsWith('\n'))
        plain.chop(1);
    QString out;
    out.reserve(plain.size() + plain.size() / 16 + 2);
    for (const QString &line : plain.split('\n')) {
        out += line;
        out += QLatin1String("\r\n");
    }
    return out;
}

QString storedText(const QString &name)
{
    return crlfLines(resourceText(name));
}

} // namespace Scripts
