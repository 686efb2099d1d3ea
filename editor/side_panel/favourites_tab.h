#pragma once

#include "shell/settings_keys.h"

#include <QList>
#include <QWidget>

class QLineEdit;
class QPushButton;
class SettingsStore;
class TEditForm;

// "Link" and "Email": four favourites, each a description and an address kept
// in the document store, and a button inserting the link.
class FavouritesTab : public QWidget
{
    Q_OBJECT
public:
    enum class Kind
    {
        Link,
        Email
    };

    // Object names of the rows' edits, as other code and tests know them.
    struct RowNames
    {
        const char *description;
        const char *address;
    };

    FavouritesTab(Kind kind, TEditForm *doc, SettingsStore *store, QWidget *parent = nullptr);

    QLineEdit *description(int row) const { return m_descriptions.at(row); }
    QLineEdit *address(int row) const { return m_addresses.at(row); }
    QPushButton *insertButton(int row) const { return m_buttons.at(row); }

    // The link row `row` inserts.
    QString linkFor(int row) const;

private:
    Kind m_kind;
    TEditForm *m_doc;
    QList<QLineEdit *> m_descriptions;
    QList<QLineEdit *> m_addresses;
    QList<QPushButton *> m_buttons;
};
