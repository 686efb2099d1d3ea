#include "editor/completion/html_tables.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace HtmlTables {
namespace {

QString readResource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing resource %s", qPrintable(path));
    return QString::fromUtf8(f.readAll());
}

struct Tables
{
    QStringList elements;
    QSet<QString> voids;
    QHash<QString, QStringList> attributes; // "*" for the global ones
    QHash<QString, QSet<QString>> boolean;
    QHash<QString, QStringList> values; // key: element + ' ' + attribute
};

const Tables &tables()
{
    static const Tables t = [] {
        Tables out;
        QString section;
        const QStringList lines = readResource(QStringLiteral(":/completion/html.txt")).split('\n');
        for (const QString &line : lines) {
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            if (line.startsWith('[')) {
                section = line.mid(1, line.size() - 2);
                continue;
            }
            QStringList f = line.split(' ', Qt::SkipEmptyParts);
            if (section == QLatin1String("elements")) {
                out.elements.append(f.value(0));
            } else if (section == QLatin1String("void")) {
                out.voids.insert(f.value(0));
            } else if (section == QLatin1String("attributes") && f.size() > 1) {
                const QString el = f.takeFirst();
                out.attributes.insert(el, f);
            } else if (section == QLatin1String("boolean") && f.size() > 1) {
                const QString el = f.takeFirst();
                out.boolean.insert(el, QSet<QString>(f.cbegin(), f.cend()));
            } else if (section == QLatin1String("values") && f.size() > 2) {
                const QString element = f.takeFirst();
                const QString attribute = f.takeFirst();
                out.values.insert(element + ' ' + attribute, f);
            }
        }
        return out;
    }();
    return t;
}

} // namespace

const QStringList &elements()
{
    return tables().elements;
}

bool isVoid(QStringView element)
{
    return tables().voids.contains(element.toString().toLower());
}

QStringList attributes(QStringView element)
{
    const Tables &t = tables();
    QStringList out = t.attributes.value(element.toString().toLower());
    out += t.attributes.value(QStringLiteral("*"));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool isBoolean(QStringView element, QStringView attribute)
{
    const Tables &t = tables();
    const QString a = attribute.toString().toLower();
    return t.boolean.value(element.toString().toLower()).contains(a) ||
           t.boolean.value(QStringLiteral("*")).contains(a);
}

QStringList values(QStringView element, QStringView attribute)
{
    const Tables &t = tables();
    const QString a = attribute.toString().toLower();
    QStringList out = t.values.value(element.toString().toLower() + ' ' + a);
    for (const QString &v : t.values.value(QStringLiteral("* ") + a))
        if (!out.contains(v))
            out.append(v);
    return out;
}

const std::vector<Entity> &entities()
{
    static const std::vector<Entity> list = [] {
        std::vector<Entity> out;
        const QStringList lines =
            readResource(QStringLiteral(":/completion/entities.txt")).split('\n');
        for (const QString &line : lines) {
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QStringList f = line.split(' ', Qt::SkipEmptyParts);
            Entity e{f.value(0), {}};
            for (qsizetype i = 1; i < f.size(); ++i) {
                const char32_t cp = f[i].toUInt(nullptr, 16);
                e.text += QString::fromUcs4(&cp, 1);
            }
            out.push_back(std::move(e));
        }
        return out;
    }();
    return list;
}

} // namespace HtmlTables
