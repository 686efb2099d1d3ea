#pragma once

#include <QWidget>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TFileEdit;
class TFrameForm;

// "Tag Chooser": categories of tags on the left, the chosen category's tags
// on the right. Double-clicking a tag opens its dialog or inserts the tag.
// One instance lives for the whole run; closing it only hides it. Its lists
// are built when it is first shown.
class TTagchooser : public QWidget
{
    Q_OBJECT
public:
    explicit TTagchooser(TFrameForm *frame);
    ~TTagchooser() override;

    static TTagchooser *instance();
    // The file the built-in categories are written to and read back from.
    static QString categoryFile();

    QTreeWidget *categories() const { return m_categories; }
    QTreeWidget *tags() const { return m_tags; }
    TFileEdit *customFile() const { return m_file; }
    // Why the last list could not be shown; hidden when it could.
    QLabel *message() const { return m_message; }

    // Selects a category by its row and shows its tags.
    void chooseCategory(int row);
    // The selected tag's text; empty when none is selected.
    QString selectedTag() const;
    // What a double-click on a tag does.
    void applyTag(QTreeWidgetItem *item);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void ensureLists();
    void showList(const QString &path);
    void showMessage(const QString &text);

    TFrameForm *m_frame;
    QTreeWidget *m_categories = nullptr;
    QTreeWidget *m_tags = nullptr;
    TFileEdit *m_file = nullptr;
    QLabel *m_message = nullptr;
    bool m_listsBuilt = false;
};
