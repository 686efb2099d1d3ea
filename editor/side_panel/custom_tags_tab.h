#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Custom Tags": the user's own tree of snippets, kept in the custom-tags
// file. Every change is saved at once, so reloading the file when another
// window is activated never loses one (unless the file could not be read
// whole: then only "Save Custom Tags" writes it).
class CustomTagsTab : public QWidget
{
    Q_OBJECT
public:
    CustomTagsTab(QLineEdit *relay, QWidget *parent = nullptr);

    QTreeWidget *tree() const { return m_tree; }
    QLineEdit *textEdit() const { return m_text; }
    QPushButton *addDirButton() const { return m_addDir; }
    QPushButton *addSubButton() const { return m_addSub; }
    QPushButton *saveButton() const { return m_save; }

    // "Add dir": a sibling after the selected node's last sibling.
    void addDir();
    // "Add sub": the selected node's last child.
    void addSub();
    // "Save Custom Tags"; throws FileError.
    void save();
    // Reads the file (creating it when missing). A bad line keeps what came
    // before it and throws PagelornError with "Invalid level (%d) for item".
    void reload();

private:
    void changed();

    QLineEdit *m_relay;
    QTreeWidget *m_tree = nullptr;
    QLineEdit *m_text = nullptr;
    QPushButton *m_addDir = nullptr;
    QPushButton *m_addSub = nullptr;
    QPushButton *m_save = nullptr;
    QString m_loadedText;
    bool m_loaded = false;
    bool m_autoSave = true;
};
