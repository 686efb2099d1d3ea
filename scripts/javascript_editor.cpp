#include "scripts/javascript_editor.h"

#include "editor/editor_control.h"
#include "scripts/javascript_snippets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

void addNodes(QTreeWidgetItem *parent, QTreeWidget *tree,
              const QList<Scripts::CatalogueNode> &nodes)
{
    for (const Scripts::CatalogueNode &n : nodes) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, n.caption);
        addNodes(item, tree, n.children);
    }
}

} // namespace

Tags::DialogInfo TJavaScript::dialogInfo()
{
    return {QStringLiteral("TJavaScript"), QStringLiteral("JavaScript Editor"),
            QStringLiteral("Knap_javaScript")};
}

TJavaScript::TJavaScript(QWidget *parent) : TTagDialog(dialogInfo(), parent)
{
    auto *split = new QSplitter(this);
    m_tree = new QTreeWidget(split);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setAccessibleName(QStringLiteral("Snippets"));
    addNodes(nullptr, m_tree, Scripts::javaScriptTree());
    // The tree only adds snippets: its captions are not edited, and a
    // double-click on a category must not fold it away under the user.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->expandAll();

    m_editor = new EditorControl(split);
    m_editor->setUnicodeText(Scripts::javaScriptEditorInitialText());
    m_editor->setAccessibleName(QStringLiteral("Script"));
    // The dialog is sized to its contents when shown: give the script room.
    m_tree->setMinimumWidth(220);
    m_editor->setMinimumSize(520, 420);

    split->addWidget(m_tree);
    split->addWidget(m_editor);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 480});
    body()->addWidget(split, 1);

    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { addSelectedSnippet(); });
}

QString TJavaScript::build() const
{
    return m_editor->plainText();
}

void TJavaScript::addSelectedSnippet()
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    if (!item)
        return;
    const QString snippet = Scripts::javaScriptSnippet(item->text(0));
    if (snippet.isNull())
        return;
    m_editor->insertAtCaret(m_editor->selectedPlainText() + snippet);
    m_editor->setFocus();
}
