#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class TFrameForm;

// "Extended Characters": character buttons put their entity into "HTML Code";
// "&Insert" inserts that field's text into whichever document is active.
// Non-modal and on top; each command opens another window.
class TExCharacters : public QWidget
{
    Q_OBJECT
public:
    explicit TExCharacters(TFrameForm *frame);

    // The window whose "&Insert" was pressed last (or the newest one).
    static TExCharacters *current();

    QLineEdit *codeEdit() const { return m_code; }
    QPushButton *insertButton() const { return m_insert; }
    QPushButton *closeButton() const { return m_close; }
    QList<QPushButton *> characterButtons() const { return m_buttons; }

private:
    TFrameForm *m_frame;
    QLineEdit *m_code = nullptr;
    QPushButton *m_insert = nullptr;
    QPushButton *m_close = nullptr;
    QList<QPushButton *> m_buttons;
};
