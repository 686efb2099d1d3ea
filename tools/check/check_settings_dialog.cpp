#include "tools/check/check_settings_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

TCheckSettings::TCheckSettings(const CheckSettings &settings, QWidget *parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("CheckSettings"));
    setWindowTitle(QStringLiteral("Check Settings"));
    auto *form = new QFormLayout(this);
    m_onSave = new QCheckBox(QStringLiteral("Check the page when it is saved"));
    m_onSave->setObjectName(QStringLiteral("CheckOnSave"));
    m_onSave->setChecked(settings.checkOnSave);
    form->addRow(m_onSave);
    m_ignore = new QLineEdit(settings.ignoredKinds.join(QLatin1Char(' ')));
    m_ignore->setObjectName(QStringLiteral("CheckIgnore"));
    m_ignore->setToolTip(QStringLiteral("Kinds as the Problems panel shows them, separated by "
                                        "spaces or commas"));
    form->addRow(QStringLiteral("&Ignore these kinds:"), m_ignore);
    m_indent = new QSpinBox;
    m_indent->setObjectName(QStringLiteral("TidyIndent"));
    m_indent->setRange(0, CheckSettings::MaxIndent);
    m_indent->setValue(settings.indent);
    form->addRow(QStringLiteral("Tidy Up i&ndentation:"), m_indent);
    m_wrap = new QSpinBox;
    m_wrap->setObjectName(QStringLiteral("TidyWrap"));
    m_wrap->setRange(0, CheckSettings::MaxWrap);
    m_wrap->setSpecialValueText(QStringLiteral("Never wrap"));
    m_wrap->setValue(settings.wrap);
    form->addRow(QStringLiteral("Tidy Up line &length:"), m_wrap);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

CheckSettings TCheckSettings::settings() const
{
    CheckSettings s = m_settings;
    s.checkOnSave = m_onSave->isChecked();
    s.ignoredKinds = CheckSettings::parseKinds(m_ignore->text());
    s.indent = m_indent->value();
    s.wrap = m_wrap->value();
    return s;
}
