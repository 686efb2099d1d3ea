#pragma once

#include "tags/tag_dialog.h"

class EditorControl;
class QTreeWidget;
class QTreeWidgetItem;

// "JavaScript Editor": a tree of snippets beside an editor; double-clicking a
// leaf adds its snippet behind the editor's selection, "&Ok" inserts the
// editor's whole text into the document.
class TJavaScript : public TTagDialog
{
    Q_OBJECT
public:
    explicit TJavaScript(QWidget *parent = nullptr);

    static Tags::DialogInfo dialogInfo();

    QString build() const override;

    QTreeWidget *tree() const { return m_tree; }
    EditorControl *editor() const { return m_editor; }

    // What a double-click on the selected node does.
    void addSelectedSnippet();

private:
    QTreeWidget *m_tree = nullptr;
    EditorControl *m_editor = nullptr;
};
