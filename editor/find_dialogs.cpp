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

QLineEdit *findField()
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("FindText"));
    edit->setMinimumWidth(220);
    return edit;
}

// The switches both dialogs show, added to layout in their order.
void addSwitches(QBoxLayout *layout, QCheckBox *&wholeWord, QCheckBox *&matchCase,
                 QCheckBox *&regex)
{
    wholeWord = checkBox(QStringLiteral("Match &whole word only"), "WholeWord");
    matchCase = checkBox(QStringLiteral("Match &case"), "MatchCase");
    regex = checkBox(QStringLiteral("Regular e&xpression"), "RegularExpression");
    for (QCheckBox *box : {wholeWord, matchCase, regex})
        layout->addWidget(box);
}

FindRules::Options switchOptions(const QCheckBox *wholeWord, const QCheckBox *matchCase,
                                 const QCheckBox *regex, bool down)
{
    FindRules::Options o;
    o.down = down;
    o.wholeWord = wholeWord->isChecked();
    o.matchCase = matchCase->isChecked();
    o.regularExpression = regex->isChecked();
    return o;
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
    m_find = findField();
    form->addRow(QStringLiteral("Fi&nd what:"), m_find);
    fields->addLayout(form);

    auto *options = new QHBoxLayout;
    auto *switches = new QVBoxLayout;
    addSwitches(switches, m_wholeWord, m_matchCase, m_regex);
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
    return switchOptions(m_wholeWord, m_matchCase, m_regex, m_down->isChecked());
}

TReplaceDialog::TReplaceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReplaceDialog1"));
    setWindowTitle(QStringLiteral("Replace"));
    setModal(false);

    auto *layout = new QHBoxLayout(this);
    auto *fields = new QVBoxLayout;
    auto *form = new QFormLayout;
    m_find = findField();
    m_replace = new QLineEdit;
    m_replace->setObjectName(QStringLiteral("ReplaceText"));
    form->addRow(QStringLiteral("Fi&nd what:"), m_find);
    form->addRow(QStringLiteral("Re&place with:"), m_replace);
    fields->addLayout(form);
    addSwitches(fields, m_wholeWord, m_matchCase, m_regex);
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
    // Replacing always works down from the caret.
    return switchOptions(m_wholeWord, m_matchCase, m_regex, true);
}

void TReplaceDialog::setStatus(const QString &text)
{
    m_status->setText(text);
}

QString TReplaceDialog::status() const
{
    return m_status->text();
}
