#include "editor/side_panel/favourites_tab.h"

#include "editor/edit_form.h"
#include "shell/store_binding.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The controls' names are uneven, but other windows and the stored layout
// refer to them as they are.
constexpr FavouritesTab::RowNames LinkNames[] = {
    {"Desc1", "Url1"}, {"desc2", "url2"}, {"desc3", "url3"}, {"desc4", "url4"}};
constexpr FavouritesTab::RowNames EmailNames[] = {
    {"EDesc1", "EEmail1"}, {"Edesc2", "EEmail2"}, {"EDesc3", "Eemail3"}, {"EDesc4", "EEmail4"}};

} // namespace

FavouritesTab::FavouritesTab(Kind kind, TEditForm *doc, SettingsStore *store, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_doc(doc)
{
    const bool link = kind == Kind::Link;
    const auto &keys = link ? SettingKeys::LinkFavourites : SettingKeys::EmailFavourites;
    const auto *names = link ? LinkNames : EmailNames;
    const QString addressCaption = link ? QStringLiteral("URL %1") : QStringLiteral("Email %1");

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    for (int row = 0; row < int(keys.size()); ++row) {
        auto *form = new QFormLayout;
        form->setRowWrapPolicy(QFormLayout::WrapAllRows);
        form->setContentsMargins(0, 0, 0, 0);
        auto *description = new QLineEdit;
        description->setObjectName(QString::fromLatin1(names[row].description));
        auto *address = new QLineEdit;
        address->setObjectName(QString::fromLatin1(names[row].address));
        form->addRow(QStringLiteral("Description %1").arg(row + 1), description);
        form->addRow(addressCaption.arg(row + 1), address);
        StoreBinding::bind(description, store, keys[row].description);
        StoreBinding::bind(address, store, keys[row].address);

        auto *button = new QPushButton(QStringLiteral("Insert"));
        button->setObjectName(QStringLiteral("%1Insert%2")
                                  .arg(link ? QStringLiteral("Link") : QStringLiteral("Email"))
                                  .arg(row + 1));
        button->setAccessibleName(QStringLiteral("Insert %1 %2")
                                      .arg(link ? QStringLiteral("link") : QStringLiteral("e-mail"))
                                      .arg(row + 1));
        form->addRow(button);
        connect(button, &QPushButton::clicked, this,
                [this, row] { m_doc->insertText(linkFor(row)); });
        layout->addLayout(form);
        m_descriptions.append(description);
        m_addresses.append(address);
        m_buttons.append(button);
    }
    layout->addStretch(1);
}

QString FavouritesTab::linkFor(int row) const
{
    const QString prefix = m_kind == Kind::Link ? QString() : QStringLiteral("mailto:");
    return QStringLiteral("<A HREF=\"%1%2\">%3</A>")
        .arg(prefix, m_addresses.at(row)->text(), m_descriptions.at(row)->text());
}
