#include "tags/tag_dialog.h"

#include "editor/edit_form.h"
#include "shell/frame_form.h"
#include "tags/tag_controls.h"

#include <QComboBox>
#include <QCompleter>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using Tags::Control;

namespace {

QHash<QString, QPointer<TTagDialog>> &currentInstances()
{
    static QHash<QString, QPointer<TTagDialog>> instances;
    return instances;
}

QComboBox *makeCombo(const Tags::Field &field, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    // Enter must not add the typed text to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(field.control == Control::FontName ? QFontDatabase::families() : field.items);
    if (field.control == Control::AutoComplete || field.control == Control::FontName) {
        box->completer()->setCompletionMode(QCompleter::InlineCompletion);
        box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    } else {
        // A plain list takes the text exactly as typed.
        box->setCompleter(nullptr);
    }
    box->setCurrentIndex(-1);
    box->setEditText(field.initial);
    return box;
}

QPlainTextEdit *makeMemo(const Tags::Field &field, QWidget *parent)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setTabChangesFocus(true);
    if (field.control == Control::WideMemo) {
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setPlainText(field.initial);
    return memo;
}

} // namespace

TTagDialog::TTagDialog(const Tags::TagForm &form, QWidget *parent)
    : QDialog(parent), m_info(form.info), m_build(form.build)
{
    setUp();
    for (const Tags::Field &f : form.fields)
        addField(f);
}

TTagDialog::TTagDialog(const Tags::DialogInfo &info, QWidget *parent)
    : QDialog(parent), m_info(info)
{
    setUp();
}

TTagDialog::~TTagDialog() = default;

void TTagDialog::setUp()
{
    setObjectName(m_info.className);
    setWindowTitle(m_info.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    currentInstances().insert(m_info.className, this);

    setMinimumWidth(320);
    auto *root = new QVBoxLayout(this);
    m_body = new QVBoxLayout;
    root->addLayout(m_body, 1);
    m_grid = new QGridLayout;
    m_grid->setColumnStretch(1, 1);
    m_body->addLayout(m_grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("OkButton"));
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    for (QPushButton *b : {m_ok, m_cancel}) {
        // Neither button answers Enter: a half-filled dialog must not insert.
        b->setAutoDefault(false);
        b->setDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &TTagDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TTagDialog::addField(const Tags::Field &field, QGridLayout *grid)
{
    QGridLayout *g = grid ? grid : m_grid;
    QWidget *w = nullptr;
    switch (field.control) {
    case Control::Edit: {
        auto *edit = new QLineEdit(field.initial, this);
        w = edit;
        break;
    }
    case Control::Memo:
    case Control::WideMemo:
        w = makeMemo(field, this);
        break;
    case Control::Combo:
    case Control::AutoComplete:
    case Control::FontName:
        w = makeCombo(field, this);
        break;
    case Control::Spin: {
        auto *spin = new TSpinEdit(this);
        spin->setRange(field.minimum, field.maximum);
        spin->setText(field.initial.isEmpty() ? QStringLiteral("0") : field.initial);
        w = spin;
        break;
    }
    case Control::File: {
        auto *file = new TFileEdit(field.filter, this);
        file->setText(field.initial);
        w = file;
        break;
    }
    case Control::Colour: {
        auto *colour = new TColourEdit(&m_lastColour, this);
        colour->setText(field.initial);
        w = colour;
        break;
    }
    }
    w->setObjectName(field.objectName);
    m_slots.append({field.control, w});

    const int row = g->rowCount();
    const bool tall = field.control == Control::Memo || field.control == Control::WideMemo;
    if (field.label.isEmpty()) {
        // The caption names an unlabelled control.
        focusPart(w)->setAccessibleName(m_info.caption);
        g->addWidget(w, row, 0, 1, 3);
    } else {
        auto *label = new QLabel(field.label, this);
        labelField(label, w);
        g->addWidget(label, row, 0, tall ? Qt::AlignTop | Qt::AlignLeft : Qt::AlignLeft);
        g->addWidget(w, row, 1, 1, field.suffix.isEmpty() ? 2 : 1);
        if (!field.suffix.isEmpty())
            g->addWidget(new QLabel(field.suffix, this), row, 2);
    }
    if (tall)
        g->setRowStretch(row, 1);
}

TTagDialog *TTagDialog::current(const QString &className)
{
    return currentInstances().value(className);
}

QString TTagDialog::build() const
{
    return m_build ? m_build(values()) : QString();
}

QStringList TTagDialog::values() const
{
    QStringList out;
    for (const Slot &s : m_slots) {
        switch (s.control) {
        case Control::Edit:
            out.append(static_cast<QLineEdit *>(s.widget)->text());
            break;
        case Control::Memo:
        case Control::WideMemo:
            out.append(memoFieldText(static_cast<QPlainTextEdit *>(s.widget)));
            break;
        case Control::Combo:
        case Control::AutoComplete:
        case Control::FontName:
            out.append(static_cast<QComboBox *>(s.widget)->currentText());
            break;
        case Control::Spin:
            out.append(static_cast<TSpinEdit *>(s.widget)->text());
            break;
        case Control::File:
            out.append(static_cast<TFileEdit *>(s.widget)->text());
            break;
        case Control::Colour:
            out.append(static_cast<TColourEdit *>(s.widget)->text());
            break;
        }
    }
    return out;
}

QWidget *TTagDialog::field(const QString &objectName) const
{
    for (const Slot &s : m_slots)
        if (s.widget->objectName() == objectName)
            return s.widget;
    return nullptr;
}

int TTagDialog::showModal()
{
    adjustSize();
    if (const QScreen *s = (parentWidget() ? parentWidget()->screen() : screen()))
        move(s->availableGeometry().center() - rect().center());
    return exec();
}

void TTagDialog::confirm()
{
    if (m_okAction)
        m_okAction();
    accept();
}

void TTagDialog::reloadFontLists()
{
    const QStringList families = QFontDatabase::families();
    for (const Slot &s : m_slots) {
        if (s.control != Control::FontName)
            continue;
        auto *box = static_cast<QComboBox *>(s.widget);
        const QString text = box->currentText();
        box->clear();
        box->addItems(families);
        box->setCurrentIndex(-1);
        box->setEditText(text);
    }
}

void TTagDialog::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // QDialog would confirm or cancel; a tag dialog only answers its buttons.
        e->accept();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void TTagDialog::showEvent(QShowEvent *e)
{
    // Once every control exists, those of derived dialogs included.
    allowAnyLength(this);
    QDialog::showEvent(e);
}

bool TTagDialog::event(QEvent *e)
{
    // Fonts installed while the dialog was in the background show up on return.
    if (e->type() == QEvent::WindowActivate)
        reloadFontLists();
    return QDialog::event(e);
}

void addTagDialog(TFrameForm &frame, const QString &openCommand, const Tags::DialogInfo &info,
                  TagDialogFactory create)
{
    const QString className = info.className;
    const QString buildCommand = info.command;
    frame.commands().add(openCommand, [&frame, create, buildCommand](TEditForm *) {
        TTagDialog *dlg = create(&frame);
        dlg->setOkAction([&frame, buildCommand] { frame.runCommand(buildCommand); });
        dlg->showModal();
    });
    frame.commands().add(buildCommand, [className](TEditForm *doc) {
        TTagDialog *dlg = TTagDialog::current(className);
        if (!doc || !dlg)
            return;
        doc->insertText(dlg->build());
    });
}

void addTagForm(TFrameForm &frame, const QString &openCommand, const Tags::TagForm &form)
{
    addTagDialog(frame, openCommand, form.info,
                 [form](QWidget *parent) { return new TTagDialog(form, parent); });
}
