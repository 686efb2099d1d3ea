#include "shell/store_binding.h"

#include "shell/settings_store.h"

#include <QCheckBox>
#include <QLineEdit>

StoreBinding::StoreBinding(QObject *control, SettingsStore *store, QString key, bool isBool)
    : QObject(control), m_store(store), m_key(std::move(key)), m_bool(isBool)
{
    if (m_store)
        m_listener = m_store->addGoneListener([this] { storeGone(); });
}

StoreBinding::~StoreBinding()
{
    if (m_store) {
        store(m_last);
        m_store->removeGoneListener(m_listener);
    }
}

void StoreBinding::storeGone()
{
    store(m_last);
    m_store = nullptr;
}

void StoreBinding::store(const QString &value)
{
    m_last = value;
    if (!m_store)
        return;
    if (m_bool)
        m_store->writeBool(m_key, value == QLatin1String("1"));
    else
        m_store->write(m_key, value);
}

StoreBinding *StoreBinding::bind(QLineEdit *edit, SettingsStore *store, const QString &key)
{
    auto *b = new StoreBinding(edit, store, key, false);
    if (store) {
        const QString v = store->read(key);
        if (v != SettingsStore::ErrorValue)
            edit->setText(v);
    }
    b->m_last = edit->text();
    connect(edit, &QLineEdit::textChanged, b, &StoreBinding::store);
    return b;
}

StoreBinding *StoreBinding::bind(QLineEdit *edit, SettingsStore *store, const SettingKeys::Key &key)
{
    if (edit->text().isEmpty())
        edit->setText(QString::fromUtf8(key.defaultValue));
    return bind(edit, store, QString::fromUtf8(key.name));
}

StoreBinding *StoreBinding::bind(QCheckBox *box, SettingsStore *store, const QString &key)
{
    auto *b = new StoreBinding(box, store, key, true);
    if (store)
        box->setChecked(store->readBool(key, box->isChecked()));
    b->m_last = box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    connect(box, &QCheckBox::clicked, b, [b](bool on) {
        b->store(on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    return b;
}
