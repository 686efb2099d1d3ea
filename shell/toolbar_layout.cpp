#include "shell/toolbar_layout.h"

#include "shell/errors.h"
#include "shell/settings_keys.h"
#include "shell/settings_store.h"
#include "shell/text_table.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

namespace Keys = SettingKeys::Toolbar;

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// An integer value, or nothing when missing or not a number.
std::optional<int> readInt(const SettingsStore &store, const char *name)
{
    bool ok = false;
    const int v = store.read(key(name)).trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// More buttons than this cannot come from a layout this program wrote.
constexpr int MaxCount = 1000;
constexpr int MaxWidth = 400;

} // namespace

namespace ToolbarButtons {

QList<ToolbarButton> parse(const QString &table)
{
    QList<ToolbarButton> out;
    QSet<QString> names;
    static const QRegularExpression badName(QStringLiteral("[\\s,]"));
    for (const TextTable::Line &line : TextTable::dataLines(table)) {
        const QStringList f = line.text.split('\t');
        const auto fail = [&line](const QString &why) {
            return PagelornError(
                QStringLiteral("Toolbar table, line %1: %2").arg(line.number).arg(why));
        };
        if (f.size() != 7)
            throw fail(QStringLiteral("expected 7 fields, found %1").arg(f.size()));
        ToolbarButton b{f[0], f[1], f[2], f[3], f[4], f[5] == QLatin1String("1"), f[6]};
        if (b.section.isEmpty() || b.name.isEmpty() || b.caption.isEmpty() || b.command.isEmpty())
            throw fail(QStringLiteral("section, name, caption and command are required"));
        if (f[5] != QLatin1String("1") && f[5] != QLatin1String("0"))
            throw fail(QStringLiteral("default-visible must be 1 or 0"));
        if (b.name.contains(badName))
            throw fail(QStringLiteral("the name \"%1\" holds a blank or a comma").arg(b.name));
        if (names.contains(b.name))
            throw fail(QStringLiteral("the name \"%1\" is used twice").arg(b.name));
        names.insert(b.name);
        out.append(b);
    }
    return out;
}

const QList<ToolbarButton> &all()
{
    static const QList<ToolbarButton> buttons = [] {
        QFile f(QStringLiteral(":/toolbar/buttons.txt"));
        if (!f.open(QIODevice::ReadOnly))
            throw PagelornError(QStringLiteral("Missing toolbar table"));
        return parse(QString::fromUtf8(f.readAll()));
    }();
    return buttons;
}

QStringList sections(const QList<ToolbarButton> &buttons)
{
    QStringList out;
    for (const ToolbarButton &b : buttons)
        if (!out.contains(b.section))
            out.append(b.section);
    return out;
}

QStringList defaultLayout(const QList<ToolbarButton> &buttons)
{
    QStringList out;
    for (const ToolbarButton &b : buttons)
        if (b.defaultVisible)
            out.append(b.name);
    return out;
}

} // namespace ToolbarButtons

QStringList ToolbarLayout::buttonNames() const
{
    QStringList out;
    for (const Placed &p : buttons)
        out.append(p.name);
    return out;
}

namespace ToolbarLayouts {

SettingsStore &store()
{
    static SettingsStore s(SettingsStore::Kind::Ini, QStringLiteral("pagelorn.ini"),
                           key(Keys::Section));
    return s;
}

void save(SettingsStore &store, const ToolbarLayout &layout, int pixelsPerInch)
{
    // Button keys beyond the new count would be harmless, but a shorter list
    // should not leave a longer one's tail in the file.
    const std::optional<int> oldCount = readInt(store, Keys::Count);
    store.write(key(Keys::Position), QString::number(int(layout.side)));
    store.write(key(Keys::Width), QString::number(layout.width));
    store.write(key(Keys::Version), QString::number(ToolbarLayout::CurrentVersion));
    store.write(key(Keys::PixelsPerInch), QString::number(pixelsPerInch));
    store.write(key(Keys::BtnWidth), QString::number(ToolbarLayout::ButtonWidth));
    store.write(key(Keys::BtnHeight), QString::number(ToolbarLayout::ButtonHeight));
    int n = 0;
    for (const ToolbarLayout::Placed &p : layout.buttons)
        store.write(key(Keys::Button) + QString::number(++n),
                    QStringLiteral("%1,%2,%3").arg(p.name).arg(p.left).arg(p.top));
    for (int i = n + 1; oldCount && i <= std::min(*oldCount, MaxCount); ++i)
        store.remove(key(Keys::Button) + QString::number(i));
    store.write(key(Keys::Count), QString::number(n));
}

ToolbarLayout restore(const SettingsStore &store, const ToolbarLayout &design,
                      const QStringList &known, int pixelsPerInch)
{
    ToolbarLayout out = design;
    if (readInt(store, Keys::Version) != ToolbarLayout::CurrentVersion)
        return out;
    const std::optional<int> side = readInt(store, Keys::Position);
    if (side && *side >= ToolbarLayout::Top && *side <= ToolbarLayout::Right)
        out.side = ToolbarLayout::Side(*side);
    if (readInt(store, Keys::PixelsPerInch) != pixelsPerInch)
        return out;
    const std::optional<int> width = readInt(store, Keys::Width);
    if (width && *width >= 0 && *width <= MaxWidth)
        out.width = *width;
    const std::optional<int> count = readInt(store, Keys::Count);
    if (!count || *count <= 0 || *count > MaxCount)
        return out;
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    QList<ToolbarLayout::Placed> buttons;
    QSet<QString> seen;
    for (int i = 1; i <= *count; ++i) {
        const QString value = store.read(key(Keys::Button) + QString::number(i));
        if (value == SettingsStore::ErrorValue)
            continue;
        const QStringList fields = value.split(separators, Qt::SkipEmptyParts);
        const QString name = fields.value(0);
        if (!known.contains(name) || seen.contains(name))
            continue;
        seen.insert(name);
        ToolbarLayout::Placed p{name, 0, 0};
        bool ok = false;
        if (const int left = fields.value(1).toInt(&ok); ok)
            p.left = left;
        if (const int top = fields.value(2).toInt(&ok); ok)
            p.top = top;
        buttons.append(p);
    }
    if (!buttons.isEmpty())
        out.buttons = buttons;
    return out;
}

} // namespace ToolbarLayouts
