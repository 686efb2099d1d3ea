#include "tags/tag_controls.h"

#include "shell/menu_spec.h"
#include "shell/open_dialog.h"
#include "tags/tag_form.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>
#include <limits>

namespace {

QHBoxLayout *tightRow(QWidget *owner)
{
    auto *row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    return row;
}

} // namespace

TSpinEdit::TSpinEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    lineEdit()->setText(QStringLiteral("0"));
}

void TSpinEdit::setRange(int minimum, int maximum)
{
    m_min = minimum;
    m_max = std::max(minimum, maximum);
}

void TSpinEdit::setText(const QString &text)
{
    lineEdit()->setText(text);
}

QValidator::State TSpinEdit::validate(QString &input, int &) const
{
    static const QRegularExpression allowed(QStringLiteral("^[0-9+\\-]*$"));
    return allowed.match(input).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
}

void TSpinEdit::stepBy(int steps)
{
    bool ok = false;
    const qlonglong now = text().toLongLong(&ok);
    const qlonglong from = ok ? now : m_min;
    const qlonglong next = std::clamp<qlonglong>(from + steps, m_min, m_max);
    lineEdit()->setText(QString::number(next));
    selectAll();
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const
{
    bool ok = false;
    const qlonglong now = text().toLongLong(&ok);
    if (!ok)
        return StepUpEnabled | StepDownEnabled;
    StepEnabled out = StepNone;
    if (now < m_max)
        out |= StepUpEnabled;
    if (now > m_min)
        out |= StepDownEnabled;
    return out;
}

void TSpinEdit::focusOutEvent(QFocusEvent *e)
{
    QAbstractSpinBox::focusOutEvent(e);
    applyBounds();
}

void TSpinEdit::applyBounds()
{
    const QString t = text();
    if (t.isEmpty()) {
        lineEdit()->setText(QStringLiteral("0"));
        return;
    }
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok)
        return;
    if (n < m_min)
        lineEdit()->setText(QString::number(m_min));
    else if (n > m_max)
        lineEdit()->setText(QString::number(m_max));
}

TFileEdit::TFileEdit(const QString &filter, QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this)),
      m_filter(filter.isEmpty() ? QStringLiteral("All Files|*.*") : filter)
{
    QHBoxLayout *row = tightRow(this);
    row->addWidget(m_edit, 1);
    row->addWidget(m_button);
    m_button->setText(QStringLiteral("..."));
    m_button->setAccessibleName(QStringLiteral("Browse"));
    m_button->setToolTip(QStringLiteral("Browse"));
    setFocusProxy(m_edit);
    connect(m_button, &QToolButton::clicked, this, &TFileEdit::browse);
    connect(m_edit, &QLineEdit::textChanged, this, &TFileEdit::textChanged);
}

QString TFileEdit::text() const
{
    return m_edit->text();
}

void TFileEdit::setText(const QString &text)
{
    m_edit->setText(text);
}

void TFileEdit::browse()
{
    const QString path = askFileToOpen(window(), Tags::qtFileFilter(m_filter), {}, m_edit->text());
    if (!path.isEmpty())
        m_edit->setText(path);
}

QString htmlColour(const QColor &colour)
{
    return Tags::htmlColour({colour.red(), colour.green(), colour.blue()});
}

std::optional<QColor> pickColour(QWidget *parent, QColor &lastColour)
{
    const QList<Tags::Rgb> presets = Tags::presetCustomColours();
    for (int i = 0; i < presets.size() && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(presets[i].red, presets[i].green, presets[i].blue));
    QColorDialog dlg(lastColour, parent);
    dlg.setObjectName(QStringLiteral("ColorDialog1"));
    // The platform's own dialog would ignore the preset custom colours.
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    lastColour = dlg.selectedColor();
    return lastColour;
}

TColourEdit::TColourEdit(QColor *lastColour, QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this)),
      m_lastColour(lastColour)
{
    QHBoxLayout *row = tightRow(this);
    row->addWidget(m_edit, 1);
    row->addWidget(m_button);
    m_button->setText(QStringLiteral("..."));
    m_button->setAccessibleName(QStringLiteral("Choose colour"));
    m_button->setToolTip(QStringLiteral("Choose colour"));
    setFocusProxy(m_edit);
    connect(m_button, &QToolButton::clicked, this, &TColourEdit::pick);
}

QString TColourEdit::text() const
{
    return m_edit->text();
}

void TColourEdit::setText(const QString &text)
{
    m_edit->setText(text);
}

void TColourEdit::pick()
{
    if (const std::optional<QColor> c = pickColour(window(), *m_lastColour))
        m_edit->setText(htmlColour(*c));
}

QWidget *focusPart(QWidget *field)
{
    if (auto *f = qobject_cast<TFileEdit *>(field))
        return f->edit();
    if (auto *c = qobject_cast<TColourEdit *>(field))
        return c->edit();
    return field;
}

void labelField(QLabel *label, QWidget *field)
{
    QWidget *target = focusPart(field);
    label->setBuddy(target);
    const QString name = MenuSpec::plainCaption(label->text()).trimmed();
    target->setAccessibleName(name);
    if (target != field)
        field->setAccessibleName(name);
    if (auto *f = qobject_cast<TFileEdit *>(field))
        f->browseButton()->setAccessibleName(QStringLiteral("Browse for %1").arg(name));
    if (auto *c = qobject_cast<TColourEdit *>(field))
        c->pickButton()->setAccessibleName(QStringLiteral("Choose colour for %1").arg(name));
}

QString memoFieldText(const QPlainTextEdit *memo)
{
    QString text = memo->document()->toRawText();
    // The document keeps its paragraphs apart with U+2029.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return Tags::memoText(text);
}

void allowAnyLength(QWidget *window)
{
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        edit->setMaxLength(std::numeric_limits<int>::max());
}
