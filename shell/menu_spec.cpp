#include "shell/menu_spec.h"

#include "shell/errors.h"
#include "shell/text_table.h"

#include <QFile>
#include <QStringList>

namespace MenuSpec {

QList<MenuEntry> parse(const QString &text)
{
    const auto entry = [](const QStringList &fields) {
        MenuEntry e;
        e.caption = fields.value(0);
        e.separator = e.caption == QLatin1String("-");
        e.command = fields.value(1);
        e.shortcut = fields.value(2);
        const QStringList flags = fields.value(3).split(',', Qt::SkipEmptyParts);
        e.checkable =
            flags.contains(QLatin1String("checkable")) || flags.contains(QLatin1String("checked"));
        e.checked = flags.contains(QLatin1String("checked"));
        return e;
    };
    return TextTable::indentedTree<MenuEntry>(
        TextTable::dataLines(text, TextTable::Comments::AfterIndent), QStringLiteral("Menu table"),
        entry);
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
