#include "tags/filter_dialog.h"

#include "tags/attribute_tags.h"
#include "tags/tag_controls.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

TFilter::TFilter(QWidget *parent) : TTagDialog(Tags::filterDialogInfo(), parent)
{
    auto *box = new QGroupBox(QStringLiteral("Filter Type"), this);
    box->setObjectName(QStringLiteral("RadioGroup1"));
    auto *grid = new QGridLayout(box);
    m_effects = new QButtonGroup(this);
    const QList<Tags::FilterEffect> &effects = Tags::filterEffects();
    const int perColumn = int((effects.size() + 1) / 2);
    for (int i = 0; i < effects.size(); ++i) {
        auto *radio = new QRadioButton(effects[i].caption, box);
        radio->setObjectName(QStringLiteral("Effect%1").arg(i + 1));
        radio->setAccessibleName(effects[i].caption.trimmed());
        m_effects->addButton(radio, i);
        grid->addWidget(radio, i % perColumn, i / perColumn);
    }
    if (QAbstractButton *first = m_effects->button(0))
        first->setChecked(true);
    body()->addWidget(box);

    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Text"), this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Edit1"));
    labelField(label, m_text);
    row->addWidget(label);
    row->addWidget(m_text, 1);
    body()->addLayout(row);
}

int TFilter::checkedEffect() const
{
    return m_effects->checkedId();
}

QString TFilter::build() const
{
    return Tags::buildFilter({checkedEffect(), m_text->text()});
}
