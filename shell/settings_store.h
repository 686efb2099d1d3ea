#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>

class QSettings;

// A named place for string settings: the "registry" kind maps to QSettings'
// native store under the organisation "Pagelorn", the ini kind to a file in the
// config folder, written in the plain ini text of shell/plain_ini.h. A missing value reads as
// "Error", which callers treat as "keep the default"; a value that really is "Error" is therefore
// ignored too.
class SettingsStore
{
public:
    enum class Kind
    {
        Registry,
        Ini
    };

    static const QString ErrorValue;

    // Registry: path is the application key ("/" allowed), section the group.
    // Ini: path is the bare file name in the config folder.
    SettingsStore(Kind kind, QString path, QString section);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    Kind kind() const { return m_kind; }
    QString section() const { return m_section; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    QString read(const QString &key) const;
    void write(const QString &key, const QString &value);
    bool readBool(const QString &key, bool fallback) const;
    void writeBool(const QString &key, bool value);
    void remove(const QString &key);
    // Writes reach the disk at once, so another store on the same file sees them.
    void sync();

    // Called once when the store is destroyed, while it can still write, so a
    // bound control outliving its store can save its last value.
    int addGoneListener(std::function<void()> listener);
    void removeGoneListener(int id);

    // The stores the program uses.
    static SettingsStore &frameStore();
    static SettingsStore &documentStore();
    static SettingsStore &positionStore();

private:
    QSettings &settings() const;

    Kind m_kind;
    QString m_path;
    QString m_section;
    bool m_enabled = true;
    mutable std::unique_ptr<QSettings> m_settings;
    std::map<int, std::function<void()>> m_goneListeners;
    int m_nextListener = 0;
};
