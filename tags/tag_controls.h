#pragma once

#include "tags/colour.h"

#include <QAbstractSpinBox>
#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// The input controls tag dialogs share.

// Numeric spin box. The text is what builders read, exactly as shown: typing
// accepts digits, "+" and "-" only; the arrows step by one within the range;
// on focus loss an empty text becomes "0" and a number outside the range its
// nearest bound, while any other text stays as typed.
class TSpinEdit : public QAbstractSpinBox
{
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    void setRange(int minimum, int maximum);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    void setText(const QString &text);

    QValidator::State validate(QString &input, int &pos) const override;
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void applyBounds();

    int m_min = 0;
    int m_max = 100;
};

// An edit with a browse button: the button opens the open-file dialog with the
// field's filter and the text as the proposed name; a chosen file's full path
// replaces the text.
class TFileEdit : public QWidget
{
    Q_OBJECT
public:
    // filter as "Gif Files|*.gif|All Files|*.*"; empty means every file.
    explicit TFileEdit(const QString &filter = {}, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QToolButton *browseButton() const { return m_button; }
    QString text() const;
    void setText(const QString &text);
    void browse();

Q_SIGNALS:
    void textChanged(const QString &text);

private:
    QLineEdit *m_edit;
    QToolButton *m_button;
    QString m_filter;
};

// The colour dialog as tag dialogs use it: preset with the program's custom
// colours, starting at and keeping the caller's last colour. Returns the
// chosen colour, or nothing when the user cancelled.
std::optional<QColor> pickColour(QWidget *parent, QColor &lastColour);
QString htmlColour(const QColor &colour);

// A colour field: an edit and a "..." button; a confirmed colour dialog writes
// "#RRGGBB" into the edit, a cancelled one leaves it alone.
class TColourEdit : public QWidget
{
    Q_OBJECT
public:
    // lastColour belongs to the dialog, so every colour field of one dialog
    // instance shares its memory.
    TColourEdit(QColor *lastColour, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QToolButton *pickButton() const { return m_button; }
    QString text() const;
    void setText(const QString &text);
    void pick();

private:
    QLineEdit *m_edit;
    QToolButton *m_button;
    QColor *m_lastColour;
};

// Makes label the visible name of field for the keyboard (its buddy) and for
// assistive technology (the field's accessible name), for fields made of an
// edit and a button too.
void labelField(QLabel *label, QWidget *field);
// The widget that takes the focus and the text of a field control.
QWidget *focusPart(QWidget *field);

// A memo field's text as typed, lines joined by CR LF. toPlainText() would
// turn no-break spaces into blanks and line separators into line breaks.
QString memoFieldText(const QPlainTextEdit *memo);

// A line edit cuts what is set, typed or pasted at 32767 characters unless
// told otherwise; fields must take any text a document can hold. Lifts that
// limit from every line edit in window (combo boxes' included).
void allowAnyLength(QWidget *window);
