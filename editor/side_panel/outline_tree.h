#pragma once

#include "editor/side_panel/tag_outline.h"

#include <QString>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace OutlineTree {

// Replaces the tree's nodes by the outline's (levels must be valid).
void fill(QTreeWidget *tree, const QList<TagOutline::Item> &items);
// The tree in outline order.
QList<TagOutline::Item> outlineOf(const QTreeWidget *tree);

// A fixed tree from a compiled-in outline file.
void fillFromResource(QTreeWidget *tree, const QString &resourcePath);

// Texts of the top-level nodes.
QStringList topLevelTexts(const QTreeWidget *tree);

} // namespace OutlineTree
