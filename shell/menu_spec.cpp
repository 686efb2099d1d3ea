#include "shell/menu_spec.h"

#include "shell/errors.h"
#include "shell/text_table.h"

#include <QFile>
#include <QStringList>

namespace MenuSpec {

QList<MenuEntry> parse(const QString &text)
{
    QList<MenuEntry> roots;
    // Path of the last entry at each depth, so children find their parent.
    QList<MenuEntry *> path;
    for (const auto &[number, line] :
         TextTable::dataLines(text, TextTable::Comments::AfterIndent)) {
        int depth = 0;
        while (depth < line.size() && line[depth] == '\t')
            ++depth;
        if (depth > path.size())
            throw PagelornError(
                QStringLiteral("Menu table line %1 is indented too deep").arg(number));
        const QStringList fields = line.mid(depth).split('\t');
        MenuEntry e;
        e.caption = fields.value(0);
        e.separator = e.caption == QLatin1String("-");
        e.command = fields.value(1);
        e.shortcut = fields.value(2);
        const QStringList flags = fields.value(3).split(',', Qt::SkipEmptyParts);
        e.checkable =
            flags.contains(QLatin1String("checkable")) || flags.contains(QLatin1String("checked"));
        e.checked = flags.contains(QLatin1String("checked"));
        path.resize(depth);
        QList<MenuEntry> &siblings = depth == 0 ? roots : path.last()->children;
        siblings.append(e);
        path.append(&siblings.last());
    }
    return roots;
}

QList<MenuEntry> load(const QString &resourcePath)
{
    QFile f(resourcePath);
    if (!f.open(QIODevice::ReadOnly))
        throw PagelornError(QStringLiteral("Missing menu table %1").arg(resourcePath));
    return parse(QString::fromUtf8(f.readAll()));
}

QString plainCaption(QString caption)
{
    caption.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    caption.remove('&');
    caption.replace(QChar(1), QLatin1Char('&'));
    return caption;
}

} // namespace MenuSpec
