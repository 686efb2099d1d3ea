#pragma once

#include <QWidget>

class QPlainTextEdit;
class QTimer;
class QToolButton;
class TEditForm;

// "ClipBook": a memo of snippets kept in the clip-book file. What the user
// types is written back shortly after each change, so reloading the file when
// another window is activated never throws an edit away.
class ClipBookTab : public QWidget
{
    Q_OBJECT
public:
    static constexpr int AutoSaveDelayMs = 400;

    explicit ClipBookTab(TEditForm *doc, QWidget *parent = nullptr);
    ~ClipBookTab() override;

    QPlainTextEdit *memo() const { return m_memo; }
    QToolButton *insertButton() const { return m_insert; }
    QToolButton *saveButton() const { return m_save; }

    // "insert" and "Paste From Clipbook": the memo's text at the caret.
    void insertIntoDocument();
    // "save": throws FileError.
    void save();
    // Writes a pending change now.
    void flush();
    // Takes the file's text unless it is what the memo already shows.
    void reload();

private:
    // The memo's text as typed, every character kept.
    QString clipText() const;
    void autoSave();

    TEditForm *m_doc;
    QPlainTextEdit *m_memo = nullptr;
    QToolButton *m_insert = nullptr;
    QToolButton *m_save = nullptr;
    QTimer *m_autoSave = nullptr;
    bool m_loading = false;
    bool m_autoSaveFailed = false;
};
