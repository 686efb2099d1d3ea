#include "editor/side_panel/outline_tree.h"

#include "editor/document_text.h"

#include <QTreeWidget>

namespace OutlineTree {

namespace {

void collect(const QTreeWidgetItem *node, int level, QList<TagOutline::Item> &out)
{
    out.append({level, node->text(0)});
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), level + 1, out);
}

} // namespace

void fill(QTreeWidget *tree, const QList<TagOutline::Item> &items)
{
    tree->clear();
    // The last node seen on each level: a new node hangs under its level - 1.
    QList<QTreeWidgetItem *> path;
    QList<QTreeWidgetItem *> topLevel;
    for (const TagOutline::Item &item : items) {
        auto *node = new QTreeWidgetItem(QStringList{item.text});
        path.resize(item.level);
        if (item.level == 0)
            topLevel.append(node);
        else
            path.at(item.level - 1)->addChild(node);
        path.append(node);
    }
    tree->addTopLevelItems(topLevel);
}

QList<TagOutline::Item> outlineOf(const QTreeWidget *tree)
{
    QList<TagOutline::Item> out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        collect(tree->topLevelItem(i), 0, out);
    return out;
}

void fillFromResource(QTreeWidget *tree, const QString &resourcePath)
{
    const TagOutline::ReadResult r = TagOutline::read(DocumentText::resourceText(resourcePath));
    Q_ASSERT(r.error.isEmpty());
    fill(tree, r.items);
}

QStringList topLevelTexts(const QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out.append(tree->topLevelItem(i)->text(0));
    return out;
}

} // namespace OutlineTree
