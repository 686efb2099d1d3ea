#include "shell/toolbar_setup.h"

#include "shell/toolbar.h"

#include <QDialogButtonBox>
#include <QDrag>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

const QString TToolbarSetup::Instructions = QStringLiteral(
    "To add command buttons, drag and drop buttons onto the SpeedBar. To remove command "
    "buttons, drag them off of the SpeedBar.");

QStringList SpeedButtonList::mimeTypes() const
{
    return {SpeedBar::MimeType};
}

QMimeData *SpeedButtonList::mimeData(const QList<QListWidgetItem *> &items) const
{
    if (items.isEmpty())
        return nullptr;
    auto *mime = new QMimeData;
    mime->setData(SpeedBar::MimeType, items.constFirst()->data(Qt::UserRole).toString().toUtf8());
    return mime;
}

void SpeedButtonList::startDrag(Qt::DropActions)
{
    QListWidget::startDrag(Qt::CopyAction);
}

TToolbarSetup::TToolbarSetup(SpeedBar *bar, QWidget *parent) : QDialog(parent), m_bar(bar)
{
    setObjectName(QStringLiteral("SpeedbarSetupWindow"));
    setWindowTitle(QStringLiteral("Customize SpeedBar"));
    setModal(false);
    setAcceptDrops(true);

    m_categories = new QListWidget(this);
    m_categories->setObjectName(QStringLiteral("SectionList"));
    m_categories->addItems(ToolbarButtons::sections(bar->buttons()));
    m_buttonList = new SpeedButtonList(this);
    m_buttonList->setObjectName(QStringLiteral("ButtonsList"));
    m_buttonList->setDragEnabled(true);
    m_buttonList->setDragDropMode(QAbstractItemView::DragOnly);
    m_buttonList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_buttonList->setIconSize(QSize(24, 16));

    auto *categoriesLabel = new QLabel(QStringLiteral("&Categories:"), this);
    categoriesLabel->setBuddy(m_categories);
    auto *buttonsLabel = new QLabel(QStringLiteral("Co&mmands:"), this);
    buttonsLabel->setBuddy(m_buttonList);
    auto *hint = new QLabel(Instructions, this);
    hint->setObjectName(QStringLiteral("HintLabel"));
    hint->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto *grid = new QGridLayout(this);
    grid->addWidget(categoriesLabel, 0, 0);
    grid->addWidget(buttonsLabel, 0, 1);
    grid->addWidget(m_categories, 1, 0);
    grid->addWidget(m_buttonList, 1, 1);
    grid->addWidget(hint, 2, 0, 1, 2);
    grid->addWidget(buttons, 3, 0, 1, 2);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    resize(480, 340);

    connect(m_categories, &QListWidget::currentTextChanged, this, &TToolbarSetup::showSection);
    // The check boxes give keyboard users the same choice as dragging.
    connect(m_buttonList, &QListWidget::itemChanged, this, &TToolbarSetup::itemToggled);
    connect(bar, &SpeedBar::buttonsChanged, this, &TToolbarSetup::syncChecks);
    m_categories->setCurrentRow(0);
}

void TToolbarSetup::syncChecks()
{
    const QStringList visible = m_bar->visibleButtons();
    m_syncing = true;
    for (int i = 0; i < m_buttonList->count(); ++i) {
        QListWidgetItem *item = m_buttonList->item(i);
        item->setCheckState(visible.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked
                                                                                  : Qt::Unchecked);
    }
    m_syncing = false;
}

void TToolbarSetup::itemToggled(QListWidgetItem *item)
{
    if (m_syncing)
        return;
    const QString name = item->data(Qt::UserRole).toString();
    const bool onBar = m_bar->visibleButtons().contains(name);
    if (item->checkState() == Qt::Checked && !onBar)
        m_bar->showButton(name);
    else if (item->checkState() == Qt::Unchecked && onBar)
        m_bar->hideButton(name);
}

void TToolbarSetup::showSection(const QString &section)
{
    m_syncing = true;
    m_buttonList->clear();
    for (const ToolbarButton &b : m_bar->buttons()) {
        if (b.section != section)
            continue;
        auto *item = new QListWidgetItem(m_bar->buttonIcon(b.name), b.caption, m_buttonList);
        item->setData(Qt::UserRole, b.name);
        item->setToolTip(b.caption);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    }
    m_syncing = false;
    syncChecks();
}

void TToolbarSetup::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasFormat(SpeedBar::MimeType))
        e->acceptProposedAction();
}

void TToolbarSetup::dragMoveEvent(QDragMoveEvent *e)
{
    if (e->mimeData()->hasFormat(SpeedBar::MimeType))
        e->acceptProposedAction();
}

void TToolbarSetup::dropEvent(QDropEvent *e)
{
    if (!e->mimeData()->hasFormat(SpeedBar::MimeType))
        return;
    // Only a button coming from the bar is taken off it; one dragged out of
    // the list and back changes nothing.
    if (e->source() != m_buttonList && e->source() != m_buttonList->viewport())
        m_bar->droppedOff(QString::fromUtf8(e->mimeData()->data(SpeedBar::MimeType)));
    e->acceptProposedAction();
}
