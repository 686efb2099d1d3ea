#include "scripts/dhtml_animation_dialog.h"

#include "tags/tag_controls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TAnimation::TAnimation(Dhtml::HandOver handOver, QWidget *parent)
    : QDialog(parent), m_handOver(std::move(handOver))
{
    setObjectName(QStringLiteral("TAnimation"));
    setWindowTitle(QStringLiteral("DHTML Animation"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *root = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    root->addLayout(grid);

    m_effect = new QComboBox(this);
    m_effect->setObjectName(QStringLiteral("ComboBox1"));
    m_effect->addItems(Dhtml::animationEffects());
    m_effect->setCurrentIndex(-1);
    Dhtml::addRow(grid, QStringLiteral("&Effect:"), m_effect);

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Memo1"));
    Dhtml::addRow(grid, QStringLiteral("&Text to animate:"), m_text);

    auto *code = new QGroupBox(this);
    auto *codeLayout = new QVBoxLayout(code);
    auto *question = new QLabel(
        QStringLiteral(
            "If this code is in your document select \"Min\" if not then select \"Max\""),
        code);
    question->setWordWrap(true);
    codeLayout->addWidget(question);
    auto *choices = new QHBoxLayout;
    m_min = new QRadioButton(QStringLiteral("Min"), code);
    m_min->setObjectName(QStringLiteral("RadioButton1"));
    m_max = new QRadioButton(QStringLiteral("Max"), code);
    m_max->setObjectName(QStringLiteral("RadioButton2"));
    choices->addWidget(m_min);
    choices->addWidget(m_max);
    choices->addStretch(1);
    codeLayout->addLayout(choices);
    root->addWidget(code);

    m_script = new QPlainTextEdit(this);
    m_script->setObjectName(QStringLiteral("Memo3"));
    m_script->setReadOnly(true);
    m_script->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_script->setPlainText(Dhtml::animationScript());
    m_script->setAccessibleName(QStringLiteral("Animation script"));
    root->addWidget(m_script, 1);

    m_paragraph = new QPlainTextEdit(this);
    m_paragraph->setObjectName(QStringLiteral("Memo2"));
    m_paragraph->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("OkButton"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    for (QPushButton *b : {m_ok, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &TAnimation::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    allowAnyLength(this);
    resize(560, 520);
}

Dhtml::AnimationFields TAnimation::fields() const
{
    Dhtml::AnimationFields f;
    f.effect = m_effect->currentText();
    f.text = m_text->text();
    f.code = m_min->isChecked()   ? Dhtml::AnimationCode::Min
             : m_max->isChecked() ? Dhtml::AnimationCode::Max
                                  : Dhtml::AnimationCode::None;
    return f;
}

void TAnimation::confirm()
{
    const std::optional<QString> text = Dhtml::buildAnimation(fields());
    if (!text)
        return;
    m_paragraph->setPlainText(Dhtml::animationParagraph(m_effect->currentText(), m_text->text()));
    m_handOver(*text);
    accept();
}
