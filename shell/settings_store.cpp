#include "shell/settings_store.h"

#include "shell/app_paths.h"
#include "shell/plain_ini.h"

#include <QSettings>

const QString SettingsStore::ErrorValue = QStringLiteral("Error");

SettingsStore::SettingsStore(Kind kind, QString path, QString section)
    : m_kind(kind), m_path(std::move(path)), m_section(std::move(section))
{
}

SettingsStore::~SettingsStore()
{
    // A listener may remove itself (or others) while we call it.
    auto listeners = std::move(m_goneListeners);
    m_goneListeners.clear();
    for (auto &[id, listener] : listeners)
        listener();
}

int SettingsStore::addGoneListener(std::function<void()> listener)
{
    const int id = m_nextListener++;
    m_goneListeners.emplace(id, std::move(listener));
    return id;
}

void SettingsStore::removeGoneListener(int id)
{
    m_goneListeners.erase(id);
}

QSettings &SettingsStore::settings() const
{
    if (!m_settings) {
        if (m_kind == Kind::Registry) {
            QString app = m_path;
            app.replace('/', '\\');
            // QSettings would treat the backslash as a folder separator; keep
            // the key as one file name so it never escapes the config folder.
            app.replace('\\', '_');
            m_settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                     QStringLiteral("Pagelorn"), app);
        } else {
            m_settings = std::make_unique<QSettings>(AppPaths::configDir() + '/' + m_path,
                                                     PlainIni::format());
        }
    }
    return *m_settings;
}

QString SettingsStore::read(const QString &key) const
{
    if (!m_enabled)
        return ErrorValue;
    QSettings &s = settings();
    s.sync();
    const QVariant v = s.value(m_section + '/' + key);
    if (!v.isValid() || !v.canConvert<QString>())
        return ErrorValue;
    return v.toString();
}

void SettingsStore::write(const QString &key, const QString &value)
{
    if (!m_enabled)
        return;
    QSettings &s = settings();
    s.setValue(m_section + '/' + key, value);
    s.sync();
}

bool SettingsStore::readBool(const QString &key, bool fallback) const
{
    const QString v = read(key);
    if (v == ErrorValue)
        return fallback;
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || v == QLatin1String("1"))
        return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || v == QLatin1String("0"))
        return false;
    return fallback;
}

void SettingsStore::writeBool(const QString &key, bool value)
{
    write(key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::remove(const QString &key)
{
    if (!m_enabled)
        return;
    QSettings &s = settings();
    s.remove(m_section + '/' + key);
    s.sync();
}

void SettingsStore::sync()
{
    if (m_enabled)
        settings().sync();
}

SettingsStore &SettingsStore::frameStore()
{
    static SettingsStore store(Kind::Registry, QStringLiteral("Pagelorn Professional Edition"),
                               QStringLiteral("Settings"));
    return store;
}

SettingsStore &SettingsStore::documentStore()
{
    static SettingsStore store(Kind::Ini, QStringLiteral("pagelorn.ini"),
                               QStringLiteral("TagChooser"));
    return store;
}

SettingsStore &SettingsStore::positionStore()
{
    static SettingsStore store(Kind::Ini, QStringLiteral("pagelorn.ini"),
                               QStringLiteral("position"));
    return store;
}
