#pragma once

#include "tags/tag_dialog.h"

class QLabel;
class QPlainTextEdit;
class QRadioButton;
class TSpinEdit;

// "Frameset": rows or columns, each with its own percentage; only the checked
// one's box is shown.
class TFrameset : public TTagDialog
{
    Q_OBJECT
public:
    explicit TFrameset(QWidget *parent = nullptr);

    QString build() const override;

    QRadioButton *rowsButton() const { return m_rows; }
    QRadioButton *colsButton() const { return m_cols; }
    TSpinEdit *rowsBox() const { return m_rowsBox; }
    TSpinEdit *colsBox() const { return m_colsBox; }

private:
    void showChecked();

    QRadioButton *m_rows = nullptr;
    QRadioButton *m_cols = nullptr;
    TSpinEdit *m_rowsBox = nullptr;
    TSpinEdit *m_colsBox = nullptr;
    QLabel *m_rowsPercent = nullptr;
    QLabel *m_colsPercent = nullptr;
};

// "IFrame": "&Ok" writes the tag into a hidden memo, which the frame's
// builder then inserts as it stands.
class TIFrame : public TTagDialog
{
    Q_OBJECT
public:
    explicit TIFrame(QWidget *parent = nullptr);

    QPlainTextEdit *memo() const { return m_memo; }
    // Replaces the hidden memo's text by the tag the fields give.
    void fillMemo();

private:
    QPlainTextEdit *m_memo = nullptr;
};
