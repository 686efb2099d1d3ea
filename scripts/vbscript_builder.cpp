#include "scripts/vbscript_builder.h"

#include "scripts/sample_catalogue.h"
#include "scripts/sample_libraries.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QPointer<TVBScript> &currentInstance()
{
    static QPointer<TVBScript> instance;
    return instance;
}

} // namespace

TVBScript::TVBScript(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TVBScript"));
    setWindowTitle(QStringLiteral("VB Script"));
    // A tool window that stays above the documents it inserts into.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    currentInstance() = this;

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("TreeView1"));
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAccessibleName(QStringLiteral("VB Script samples"));
    for (const Scripts::Sample &s : Scripts::vbScriptSamples()) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, s.caption);
        item->setData(0, Qt::UserRole, s.file);
    }
    m_list->setCurrentItem(nullptr);

    m_insert = new QPushButton(QStringLiteral("&Insert"), this);
    m_insert->setObjectName(QStringLiteral("InsertButton"));
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {m_insert, m_close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *root = new QVBoxLayout(this);
    root->addWidget(m_list, 1);
    root->addLayout(buttons);
    resize(300, 460);

    connect(m_insert, &QPushButton::clicked, this, &TVBScript::insertRequested);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
}

TVBScript::~TVBScript() = default;

TVBScript *TVBScript::current()
{
    return currentInstance();
}

QString TVBScript::build() const
{
    const QTreeWidgetItem *item = m_list->currentItem();
    if (!item || !item->isSelected())
        return {};
    return Scripts::storedText(item->data(0, Qt::UserRole).toString());
}
