#pragma once

#include "tags/tag_form.h"

#include <QColor>
#include <QDialog>

#include <functional>

class QGridLayout;
class QPushButton;
class QVBoxLayout;
class TFrameForm;

// A tag dialog: collects the fields of one element; "&Ok" runs the frame's
// hidden command for the dialog (which builds from the current instance and
// inserts into the active document), then closes. "&Cancel" and the close box
// close without inserting. Enter and Escape do neither.
//
// Adding a dialog:
//  1. In a core file (tags/<group>.h/.cpp): a fields struct, a pure builder
//     taking it, and a form: Tags::makeForm<Fields>({class, caption,
//     "Knap_..."}, rows of {Field{label, control, objectName, items, initial},
//     &Fields::member}, builder).
//  2. In registerTagCommands (tags/tag_commands.cpp): one row naming the menu
//     command that opens it and the form.
// A dialog with some behaviour besides its fields derives from this class,
// passes its form to the public constructor, adds widgets to body() and finds
// its fields with field(). One with controls of its own (no field table) uses
// the protected constructor and overrides build(), filling its fields struct
// for its pure builder; it is registered with addTagDialog.
class TTagDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TTagDialog(const Tags::TagForm &form, QWidget *parent = nullptr);
    ~TTagDialog() override;

    // The most recently created instance of a dialog class; null once it is destroyed.
    static TTagDialog *current(const QString &className);

    const Tags::DialogInfo &info() const { return m_info; }

    // The builder's text for the fields as they stand now.
    virtual QString build() const;

    // The fields' texts in row order, as builders read them.
    QStringList values() const;
    // The control made for the field with this object name.
    QWidget *field(const QString &objectName) const;

    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    // What "&Ok" does before the dialog closes.
    void setOkAction(std::function<void()> action) { m_okAction = std::move(action); }
    const std::function<void()> &okAction() const { return m_okAction; }

    // Centres the dialog on its screen and runs it modally.
    int showModal();

    // Every colour dialog opened from this instance starts with, and keeps,
    // this colour.
    QColor &lastColour() { return m_lastColour; }

protected:
    // For dialogs with controls of their own, which they put into body().
    explicit TTagDialog(const Tags::DialogInfo &info, QWidget *parent = nullptr);
    QVBoxLayout *body() const { return m_body; }
    // Adds a field's label and control to grid (the dialog's own grid when
    // null); values() and field() know it like any other.
    void addField(const Tags::Field &field, QGridLayout *grid = nullptr);

    void keyPressEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    struct Slot
    {
        Tags::Control control;
        QWidget *widget;
    };

    void setUp();
    void reloadFontLists();
    void confirm();

    Tags::DialogInfo m_info;
    std::function<QString(const QStringList &)> m_build;
    QList<Slot> m_slots;
    QVBoxLayout *m_body = nullptr;
    QGridLayout *m_grid = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    std::function<void()> m_okAction;
    QColor m_lastColour = Qt::black;
};

// Entry points. Each tag dialog has a command that opens a fresh instance
// (what menus, toolbar and tag chooser name) and the frame's hidden command
// that builds from the current instance and inserts into the document.
using TagDialogFactory = std::function<TTagDialog *(QWidget *parent)>;
void addTagDialog(TFrameForm &frame, const QString &openCommand, const Tags::DialogInfo &info,
                  TagDialogFactory create);
void addTagForm(TFrameForm &frame, const QString &openCommand, const Tags::TagForm &form);
