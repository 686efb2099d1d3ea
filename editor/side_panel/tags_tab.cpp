#include "editor/side_panel/tags_tab.h"

#include "editor/side_panel/outline_tree.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QTreeWidget *makeTree(const char *name, const QString &accessibleName, const QString &resource)
{
    auto *tree = new QTreeWidget;
    tree->setObjectName(QString::fromLatin1(name));
    tree->setAccessibleName(accessibleName);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    // A double-click inserts; it must not also fold the node away.
    tree->setExpandsOnDoubleClick(false);
    OutlineTree::fillFromResource(tree, resource);
    return tree;
}

} // namespace

TagsTab::TagsTab(QLineEdit *relay, QWidget *parent) : QWidget(parent), m_relay(relay)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *header = new QLabel(QStringLiteral("HTML Tags"));
    header->setObjectName(QStringLiteral("HTMLTagsHeader"));
    layout->addWidget(header);

    m_html = makeTree("TreeView1", QStringLiteral("HTML Tags"),
                      QStringLiteral(":/editor/side_panel/html_tags.txt"));
    m_javaScript = makeTree("TreeView2", QStringLiteral("JavaScript"),
                            QStringLiteral(":/editor/side_panel/javascript_tree.txt"));
    m_vbScript = makeTree("TreeView3", QStringLiteral("VB Script"),
                          QStringLiteral(":/editor/side_panel/vbscript_tree.txt"));
    m_javaScriptCategories = OutlineTree::topLevelTexts(m_javaScript);
    m_vbScriptCategories = OutlineTree::topLevelTexts(m_vbScript);
    header->setBuddy(m_html);

    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(m_html);
    auto *scripts = new QWidget;
    auto *scriptLayout = new QVBoxLayout(scripts);
    scriptLayout->setContentsMargins(0, 0, 0, 0);
    scriptLayout->addWidget(m_javaScript);
    scriptLayout->addWidget(m_vbScript);
    splitter->addWidget(scripts);
    layout->addWidget(splitter, 1);

    m_javaScriptButton = new QPushButton(QStringLiteral("JavaScript"));
    m_javaScriptButton->setObjectName(QStringLiteral("JavaScriptButton"));
    m_vbScriptButton = new QPushButton(QStringLiteral("VB Script"));
    m_vbScriptButton->setObjectName(QStringLiteral("VBScriptButton"));
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_javaScriptButton, m_vbScriptButton}) {
        b->setCheckable(true);
        group->addButton(b);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, &TagsTab::showScriptTree);
    }
    layout->addLayout(buttons);
    m_javaScriptButton->setChecked(true);
    showScriptTree();

    connect(m_html, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { insertFrom(item, {}); });
    connect(m_javaScript, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { insertFrom(item, m_javaScriptCategories); });
    connect(m_vbScript, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { insertFrom(item, m_vbScriptCategories); });
}

void TagsTab::insertFrom(QTreeWidgetItem *item, const QStringList &categories)
{
    if (!item)
        return;
    const QString text = item->text(0);
    if (categories.contains(text))
        return;
    m_relay->setText(text);
}

void TagsTab::showScriptTree()
{
    m_javaScript->setVisible(m_javaScriptButton->isChecked());
    m_vbScript->setVisible(m_vbScriptButton->isChecked());
}
