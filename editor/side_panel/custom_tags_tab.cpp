#include "editor/side_panel/custom_tags_tab.h"

#include "editor/side_panel/outline_tree.h"
#include "editor/side_panel/side_files.h"
#include "shell/app_paths.h"
#include "shell/error_dialog.h"
#include "shell/errors.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CustomTagsTab::CustomTagsTab(QLineEdit *relay, QWidget *parent) : QWidget(parent), m_relay(relay)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_tree = new QTreeWidget;
    m_tree->setObjectName(QStringLiteral("TreeView4"));
    m_tree->setAccessibleName(QStringLiteral("Custom tags"));
    m_tree->setHeaderHidden(true);
    m_tree->setExpandsOnDoubleClick(false);
    layout->addWidget(m_tree, 1);

    auto *form = new QFormLayout;
    m_text = new QLineEdit;
    m_text->setObjectName(QStringLiteral("Custom"));
    form->addRow(QStringLiteral("Text"), m_text);
    layout->addLayout(form);

    auto *buttons = new QGridLayout;
    m_addDir = new QPushButton(QStringLiteral("Add dir"));
    m_addDir->setObjectName(QStringLiteral("AddDir"));
    m_addSub = new QPushButton(QStringLiteral("Add sub"));
    m_addSub->setObjectName(QStringLiteral("AddSub"));
    m_save = new QPushButton(QStringLiteral("Save Custom Tags"));
    m_save->setObjectName(QStringLiteral("SaveCustomTags"));
    buttons->addWidget(m_addDir, 0, 0);
    buttons->addWidget(m_addSub, 0, 1);
    buttons->addWidget(m_save, 1, 0, 1, 2);
    layout->addLayout(buttons);

    connect(m_addDir, &QPushButton::clicked, this, &CustomTagsTab::addDir);
    connect(m_addSub, &QPushButton::clicked, this, &CustomTagsTab::addSub);
    connect(m_save, &QPushButton::clicked, this, [this] {
        try {
            save();
        } catch (...) {
            TErrorDialog::reportCurrentException(QStringLiteral("SaveCustomTagsClick"));
        }
    });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item)
            m_relay->setText(item->text(0));
    });
}

void CustomTagsTab::addDir()
{
    auto *node = new QTreeWidgetItem(QStringList{m_text->text()});
    QTreeWidgetItem *selected = m_tree->currentItem();
    if (selected && selected->parent())
        selected->parent()->addChild(node);
    else
        m_tree->addTopLevelItem(node);
    m_tree->setCurrentItem(node);
    changed();
}

void CustomTagsTab::addSub()
{
    auto *node = new QTreeWidgetItem(QStringList{m_text->text()});
    if (QTreeWidgetItem *selected = m_tree->currentItem()) {
        selected->addChild(node);
        selected->setExpanded(true);
    } else {
        m_tree->addTopLevelItem(node);
    }
    m_tree->setCurrentItem(node);
    changed();
}

void CustomTagsTab::save()
{
    const QString text = TagOutline::write(OutlineTree::outlineOf(m_tree));
    SideFiles::save(AppPaths::customTagsFile(), text);
    m_loadedText = text;
    m_loaded = true;
    m_autoSave = true;
}

void CustomTagsTab::changed()
{
    if (!m_autoSave)
        return;
    try {
        save();
    } catch (...) {
        TErrorDialog::reportCurrentException(QStringLiteral("CustomTagsChange"));
    }
}

void CustomTagsTab::reload()
{
    const QString text = SideFiles::loadOrCreate(AppPaths::customTagsFile());
    // Rebuilding an unchanged tree would only fold it up and lose the selection.
    if (m_loaded && text == m_loadedText)
        return;
    const TagOutline::ReadResult r = TagOutline::read(text);
    OutlineTree::fill(m_tree, r.items);
    m_loadedText = text;
    m_loaded = true;
    // The tree lacks the lines after a bad one: writing it back on the next
    // edit would delete them from the file. Only an explicit save may.
    m_autoSave = r.error.isEmpty();
    if (!r.error.isEmpty())
        throw PagelornError(r.error);
}
