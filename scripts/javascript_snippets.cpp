#include "scripts/javascript_snippets.h"

namespace Scripts {

namespace {

QString findLeaf(const QList<CatalogueNode> &nodes, const QString &caption)
{
    for (const CatalogueNode &n : nodes) {
        if (n.children.isEmpty() && n.caption == caption)
            return storedText(QStringLiteral("javascript_editor/") + n.column(0));
        const QString found = findLeaf(n.children, caption);
        if (!found.isNull())
            return found;
    }
    return {};
}

} // namespace

QList<CatalogueNode> javaScriptTree()
{
    return loadCatalogue(QStringLiteral("javascript_editor/tree.txt"));
}

QString javaScriptEditorInitialText()
{
    return storedText(QStringLiteral("javascript_editor/initial_text.txt"));
}

QString javaScriptSnippet(const QString &caption)
{
    return findLeaf(javaScriptTree(), caption);
}

} // namespace Scripts
