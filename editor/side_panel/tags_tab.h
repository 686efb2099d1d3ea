#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Tags": the HTML tag tree and, below it, the JavaScript or the VB Script
// tree. A double-click inserts the node's text through the window's relay.
class TagsTab : public QWidget
{
    Q_OBJECT
public:
    explicit TagsTab(QLineEdit *relay, QWidget *parent = nullptr);

    QTreeWidget *htmlTree() const { return m_html; }
    QTreeWidget *javaScriptTree() const { return m_javaScript; }
    QTreeWidget *vbScriptTree() const { return m_vbScript; }
    QPushButton *javaScriptButton() const { return m_javaScriptButton; }
    QPushButton *vbScriptButton() const { return m_vbScriptButton; }

private:
    void insertFrom(QTreeWidgetItem *item, const QStringList &categories);
    void showScriptTree();

    QLineEdit *m_relay;
    QTreeWidget *m_html = nullptr;
    QTreeWidget *m_javaScript = nullptr;
    QTreeWidget *m_vbScript = nullptr;
    QPushButton *m_javaScriptButton = nullptr;
    QPushButton *m_vbScriptButton = nullptr;
    QStringList m_javaScriptCategories;
    QStringList m_vbScriptCategories;
};
