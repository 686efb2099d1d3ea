#pragma once

#include "scripts/dhtml_animation.h"
#include "scripts/dhtml_widgets.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// "DHTML Animation": picks an entrance effect for a line of text. Not modal
// and on top, so it stays beside the documents; "&Ok" hands the paragraph
// (and on "Max" the script) to whichever document is active, then closes.
class TAnimation : public QDialog
{
    Q_OBJECT
public:
    explicit TAnimation(Dhtml::HandOver handOver, QWidget *parent = nullptr);

    Dhtml::AnimationFields fields() const;

    QComboBox *effectBox() const { return m_effect; }
    QLineEdit *textEdit() const { return m_text; }
    QRadioButton *minButton() const { return m_min; }
    QRadioButton *maxButton() const { return m_max; }
    QPushButton *okButton() const { return m_ok; }

private:
    void confirm();

    Dhtml::HandOver m_handOver;
    QComboBox *m_effect = nullptr;
    QLineEdit *m_text = nullptr;
    QRadioButton *m_min = nullptr;
    QRadioButton *m_max = nullptr;
    QPlainTextEdit *m_script = nullptr;
    QPlainTextEdit *m_paragraph = nullptr;
    QPushButton *m_ok = nullptr;
};
