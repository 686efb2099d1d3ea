#include "editor/find_dialogs.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QCheckBox *checkBox(const QString &caption, const char *name)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton *button(const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TFindDialog::TFindDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDialog1"));
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);

    auto *layout = new QHBoxLayout(this);
    auto *fields = new QVBoxLayout;
    auto *form = new QFormLayout;
    m_find = new QLineEdit;
    m_find->setObjectName(QStringLiteral("FindText"));
    m_find->setMinimumWidth(220);
    form->addRow(QStringLiteral("Fi&nd what:"), m_find);
    fields->addLayout(form);

    auto *options = new QHBoxLayout;
    auto *switches = new QVBoxLayout;
    m_wholeWord = checkBox(QStringLiteral("Match &whole word only"), "WholeWord");
    m_matchCase = checkBox(QStringLiteral("Match &case"), "MatchCase");
    m_regex = checkBox(QStringLiteral("Regular e&xpression"), "RegularExpression");
    switches->addWidget(m_wholeWord);
    switches->addWidget(m_matchCase);
    switches->addWidget(m_regex);
    switches->addStretch(1);
    options->addLayout(switches);
    auto *direction = new QGroupBox(QStringLiteral("Direction"));
    auto *dirLayout = new QHBoxLayout(direction);
    m_up = new QRadioButton(QStringLiteral("&Up"));
    m_up->setObjectName(QStringLiteral("Up"));
    m_down = new QRadioButton(QStringLiteral("&Down"));
    m_down->setObjectName(QStringLiteral("Down"));
    m_down->setChecked(true);
    dirLayout->addWidget(m_up);
    dirLayout->addWidget(m_down);
    options->addWidget(direction, 0, Qt::AlignTop);
    fields->addLayout(options);
    layout->addLayout(fields, 1);

    auto *buttons = new QVBoxLayout;
    m_findNext = button(QStringLiteral("&Find Next"), "FindNextButton");
    m_findNext->setDefault(true);
    auto *cancel = button(QStringLiteral("Cancel"), "CancelButton");
    buttons->addWidget(m_findNext);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(m_findNext, &QPushButton::clicked, this, &TFindDialog::findNext);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_findNext->setEnabled(false);
    connect(m_find, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_findNext->setEnabled(!t.isEmpty()); });
}

QString TFindDialog::findText() const
{
    return m_find->text();
}

void TFindDialog::setFindText(const QString &text)
{
    m_find->setText(text);
    m_find->selectAll();
}

FindRules::Options TFindDialog::options() const
{
    FindRules::Options o;
    o.down = m_down->isChecked();
    o.wholeWord = m_wholeWord->isChecked();
    o.matchCase = m_matchCase->isChecked();
    o.regularExpression = m_regex->isChecked();
    return o;
}

TReplaceDialog::TReplaceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReplaceDialog1"));
    setWindowTitle(QStringLiteral("Replace"));
    setModal(false);

    auto *layout = new QHBoxLayout(this);
    auto *fields = new QVBoxLayout;
    auto *form = new QFormLayout;
    m_find = new QLineEdit;
    m_find->setObjectName(QStringLiteral("FindText"));
    m_find->setMinimumWidth(220);
    m_replace = new QLineEdit;
    m_replace->setObjectName(QStringLiteral("ReplaceText"));
    form->addRow(QStringLiteral("Fi&nd what:"), m_find);
    form->addRow(QStringLiteral("Re&place with:"), m_replace);
    fields->addLayout(form);
    m_wholeWord = checkBox(QStringLiteral("Match &whole word only"), "WholeWord");
    m_matchCase = checkBox(QStringLiteral("Match &case"), "MatchCase");
    m_regex = checkBox(QStringLiteral("Regular e&xpression"), "RegularExpression");
    fields->addWidget(m_wholeWord);
    fields->addWidget(m_matchCase);
    fields->addWidget(m_regex);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("ReplaceStatus"));
    fields->addWidget(m_status);
    fields->addStretch(1);
    layout->addLayout(fields, 1);

    auto *buttons = new QVBoxLayout;
    m_findNext = button(QStringLiteral("&Find Next"), "FindNextButton");
    m_replaceOne = button(QStringLiteral("&Replace"), "ReplaceButton");
    m_replaceAll = button(QStringLiteral("Replace &All"), "ReplaceAllButton");
    auto *cancel = button(QStringLiteral("Cancel"), "CancelButton");
    m_replaceOne->setDefault(true);
    for (QPushButton *b : {m_findNext, m_replaceOne, m_replaceAll, cancel})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(m_findNext, &QPushButton::clicked, this, &TReplaceDialog::findNext);
    connect(m_replaceOne, &QPushButton::clicked, this, &TReplaceDialog::replace);
    connect(m_replaceAll, &QPushButton::clicked, this, &TReplaceDialog::replaceAll);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    const auto update = [this] {
        const bool any = !m_find->text().isEmpty();
        for (QPushButton *b : {m_findNext, m_replaceOne, m_replaceAll})
            b->setEnabled(any);
    };
    connect(m_find, &QLineEdit::textChanged, this, update);
    update();
}

QString TReplaceDialog::findText() const
{
    return m_find->text();
}

void TReplaceDialog::setFindText(const QString &text)
{
    m_find->setText(text);
    m_find->selectAll();
}

QString TReplaceDialog::replaceText() const
{
    return m_replace->text();
}

FindRules::Options TReplaceDialog::options() const
{
    FindRules::Options o;
    o.down = true;
    o.wholeWord = m_wholeWord->isChecked();
    o.matchCase = m_matchCase->isChecked();
    o.regularExpression = m_regex->isChecked();
    return o;
}

void TReplaceDialog::setStatus(const QString &text)
{
    m_status->setText(text);
}

QString TReplaceDialog::status() const
{
    return m_status->text();
}
