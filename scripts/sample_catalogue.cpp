#include "scripts/sample_catalogue.h"

#include "shell/errors.h"
#include "shell/text_table.h"

#include <QFile>

namespace Scripts {

QList<CatalogueNode> parseCatalogue(const QString &text)
{
    QList<CatalogueNode> roots;
    // The last node at each depth, so a deeper line finds its parent.
    QList<CatalogueNode *> path;
    for (const auto &[number, line] : TextTable::dataLines(text)) {
        qsizetype depth = 0;
        while (depth < line.size() && line[depth] == '\t')
            ++depth;
        if (depth > path.size())
            throw PagelornError(
                QStringLiteral("Catalogue line %1 is indented too deep").arg(number));
        QStringList columns = line.mid(depth).split('\t');
        CatalogueNode node;
        node.caption = columns.takeFirst();
        node.columns = columns;
        path.resize(depth);
        QList<CatalogueNode> &siblings = depth == 0 ? roots : path.last()->children;
        siblings.append(node);
        path.append(&siblings.last());
    }
    return roots;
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
