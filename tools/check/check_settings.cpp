#include "tools/check/check_settings.h"

#include "shell/settings_keys.h"
#include "shell/settings_store.h"

#include <QRegularExpression>

namespace {

QString value(const SettingsStore &store, const SettingKeys::Key &key)
{
    const QString v = store.read(QString::fromUtf8(key.name));
    return v == SettingsStore::ErrorValue ? QString::fromUtf8(key.defaultValue) : v;
}

int number(const SettingsStore &store, const SettingKeys::Key &key, int max)
{
    bool ok = false;
    const int n = value(store, key).trimmed().toInt(&ok);
    return ok && n >= 0 && n <= max ? n : QString::fromUtf8(key.defaultValue).toInt();
}

bool flag(const SettingsStore &store, const SettingKeys::Key &key)
{
    return store.readBool(QString::fromUtf8(key.name),
                          QByteArray(key.defaultValue) == QByteArrayLiteral("1"));
}

void put(SettingsStore &store, const SettingKeys::Key &key, const QString &v)
{
    store.write(QString::fromUtf8(key.name), v);
}

} // namespace

QStringList CheckSettings::parseKinds(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    QStringList kinds;
    for (const QString &k : text.split(separators, Qt::SkipEmptyParts))
        if (!kinds.contains(k.toUpper()))
            kinds << k.toUpper();
    return kinds;
}

CheckSettings CheckSettings::read(const SettingsStore &store)
{
    namespace K = SettingKeys;
    CheckSettings s;
    s.checkOnSave = flag(store, K::CheckOnSave);
    s.ignoredKinds = parseKinds(value(store, K::CheckIgnore));
    s.indent = number(store, K::TidyIndent, MaxIndent);
    s.wrap = number(store, K::TidyWrap, MaxWrap);
    s.lastFolder = value(store, K::CheckFolder);
    return s;
}

void CheckSettings::write(SettingsStore &store) const
{
    namespace K = SettingKeys;
    const auto bit = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    put(store, K::CheckOnSave, bit(checkOnSave));
    put(store, K::CheckIgnore, ignoredKinds.join(QLatin1Char(' ')));
    put(store, K::TidyIndent, QString::number(indent));
    put(store, K::TidyWrap, QString::number(wrap));
    put(store, K::CheckFolder, lastFolder);
}
