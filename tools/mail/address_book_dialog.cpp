#include "tools/mail/address_book_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QListWidget *listOf(const QStringList &names, const QString &objectName, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(objectName);
    list->addItems(names);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

QStringList namesIn(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

} // namespace

TAddressBookDialog::TAddressBookDialog(const QStringList &known, const QStringList &to,
                                       const QStringList &cc, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Address Book"));
    m_known = listOf(known, QStringLiteral("Known"), this);
    m_to = listOf(to, QStringLiteral("ToList"), this);
    m_cc = listOf(cc, QStringLiteral("CcList"), this);

    auto *knownLabel = new QLabel(tr("&Addresses used before:"), this);
    knownLabel->setBuddy(m_known);
    auto *toLabel = new QLabel(tr("T&o:"), this);
    toLabel->setBuddy(m_to);
    auto *ccLabel = new QLabel(tr("&Cc:"), this);
    ccLabel->setBuddy(m_cc);

    auto *addTo = new QPushButton(tr("To ->"), this);
    addTo->setObjectName(QStringLiteral("AddTo"));
    auto *addCc = new QPushButton(tr("Cc ->"), this);
    addCc->setObjectName(QStringLiteral("AddCc"));
    auto *remove = new QPushButton(tr("&Remove"), this);
    remove->setObjectName(QStringLiteral("Remove"));
    connect(addTo, &QPushButton::clicked, this, [this] { add(m_to); });
    connect(addCc, &QPushButton::clicked, this, [this] { add(m_cc); });
    connect(m_known, &QListWidget::itemActivated, this, [this] { add(m_to); });
    connect(remove, &QPushButton::clicked, this, [this] {
        for (QListWidget *list : {m_to, m_cc})
            qDeleteAll(list->selectedItems());
    });

    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(addTo);
    moves->addWidget(addCc);
    moves->addWidget(remove);
    moves->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(knownLabel, 0, 0);
    grid->addWidget(m_known, 1, 0, 3, 1);
    grid->addLayout(moves, 1, 1, 3, 1);
    grid->addWidget(toLabel, 0, 2);
    grid->addWidget(m_to, 1, 2);
    grid->addWidget(ccLabel, 2, 2);
    grid->addWidget(m_cc, 3, 2);
    grid->addWidget(buttons, 4, 0, 1, 3);
    resize(560, 380);
}

void TAddressBookDialog::add(QListWidget *target)
{
    const QStringList present = namesIn(target);
    for (const QListWidgetItem *item : m_known->selectedItems())
        if (!present.contains(item->text(), Qt::CaseInsensitive))
            target->addItem(item->text());
}

QStringList TAddressBookDialog::to() const
{
    return namesIn(m_to);
}

QStringList TAddressBookDialog::cc() const
{
    return namesIn(m_cc);
}
