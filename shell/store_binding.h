#pragma once

#include "shell/settings_keys.h"

#include <QObject>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class SettingsStore;

// Binds an edit or check box to one key of a settings store: loads the value
// now (keeping the control's default when the store says "Error"), writes on
// every change, and once more when the control goes away (or when the store
// goes first). The binding is a child of the control, so it lives exactly as
// long as the control.
class StoreBinding : public QObject
{
    Q_OBJECT
public:
    static StoreBinding *bind(QLineEdit *edit, SettingsStore *store, const QString &key);
    static StoreBinding *bind(QCheckBox *box, SettingsStore *store, const QString &key);
    static StoreBinding *bind(QLineEdit *edit, SettingsStore *store, const SettingKeys::Key &key);

    ~StoreBinding() override;
    QString key() const { return m_key; }

private:
    StoreBinding(QObject *control, SettingsStore *store, QString key, bool isBool);
    void store(const QString &value);

    void storeGone();

    SettingsStore *m_store;
    int m_listener = -1;
    QString m_key;
    bool m_bool;
    QString m_last;
};
