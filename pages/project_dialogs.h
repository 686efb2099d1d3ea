#pragma once

#include <QDialog>
#include <QHash>

class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class TFrameForm;

// The editing form of one shared-border layout: its border fields, each
// starting with the default text, and "&Ok".
class TTempStart_Page : public QWidget
{
    Q_OBJECT
public:
    explicit TTempStart_Page(int layout, QWidget *parent = nullptr);

    int layout() const { return m_layout; }
    QPlainTextEdit *border(const QString &name) const { return m_borders.value(name); }
    QPushButton *okButton() const { return m_ok; }
    // The layout text for the borders as they stand.
    QString layoutText() const;

Q_SIGNALS:
    void okClicked();

private:
    int m_layout;
    QHash<QString, QPlainTextEdit *> m_borders;
    QPushButton *m_ok;
};

// "Project": seven shared-border layouts; "&Continue " shows the chosen
// layout's editing form, whose "&Ok" makes the project page, turns project
// mode on and opens a new document.
class TTempStart : public QDialog
{
    Q_OBJECT
public:
    explicit TTempStart(TFrameForm &frame, QWidget *parent = nullptr);

    QRadioButton *layoutButton(int layout) const;
    QPushButton *continueButton() const { return m_continue; }
    QPushButton *closeButton() const { return m_close; }
    // The editing form shown now, if any.
    TTempStart_Page *currentPage() const;
    void continueClicked();

private:
    void pageConfirmed(TTempStart_Page *page);

    TFrameForm &m_frame;
    QButtonGroup *m_layouts;
    QStackedWidget *m_hosts;
    QPushButton *m_continue;
    QPushButton *m_close;
};

// "Theme": sixteen ready-made designs. "Use this theme" opens the theme's
// picture archive with the desktop's handler, makes the theme page the project
// page and opens a new document; "Extract pictures into..." unpacks the
// archive into a folder the user picks.
class TTheme : public QDialog
{
    Q_OBJECT
public:
    explicit TTheme(TFrameForm &frame, QWidget *parent = nullptr);

    QTreeWidget *tree() const { return m_tree; }
    QLabel *preview() const { return m_preview; }
    // 1..16 for a selected theme, 0 for the root or nothing.
    int selectedTheme() const;
    bool selectTheme(int theme); // 0 selects the root
    void useTheme();
    void extractPictures();
    // The archive of a theme in the shipped data folder.
    static QString archivePath(int theme);

private:
    void showPreview();

    TFrameForm &m_frame;
    QTreeWidget *m_tree;
    QLabel *m_preview;
};
