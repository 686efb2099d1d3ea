#include "shell/info_form.h"

#include <QFormLayout>
#include <QLabel>
#include <QPointer>

namespace {

QPointer<TInfo> &currentInfo()
{
    static QPointer<TInfo> p;
    return p;
}

const char *const Captions[] = {"Parag", "Place", "Col", "Offset", "Character", "Lines"};

} // namespace

TInfo::TInfo(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Info"));
    setWindowTitle(QStringLiteral("Document Info"));
    auto *form = new QFormLayout(this);
    for (const char *c : Captions) {
        auto *label = new QLabel(QString::fromLatin1(c));
        auto *value = new QLabel(QStringLiteral("0"));
        value->setObjectName(QString::fromLatin1(c));
        value->setMinimumWidth(90);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setBuddy(value);
        value->setAccessibleName(QString::fromLatin1(c));
        form->addRow(label, value);
        m_values.append(value);
    }
    currentInfo() = this;
}

TInfo::~TInfo() = default;

TInfo *TInfo::current()
{
    return currentInfo();
}

TInfo *TInfo::createNew(QWidget *parent)
{
    return new TInfo(parent);
}

void TInfo::setValues(const DocumentInfoValues &v)
{
    const qsizetype numbers[] = {v.paragraph, v.place, v.column, v.offset, v.characters, v.lines};
    for (int i = 0; i < m_values.size(); ++i)
        m_values[i]->setText(QString::number(numbers[i]));
}

QString TInfo::value(const QString &caption) const
{
    for (QLabel *l : m_values)
        if (l->objectName() == caption)
            return l->text();
    return {};
}
