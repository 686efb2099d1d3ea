#pragma once

#include "tools/check/check_settings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QSpinBox;

// Edits the page check's and Tidy Up's settings.
class TCheckSettings : public QDialog
{
    Q_OBJECT
public:
    explicit TCheckSettings(const CheckSettings &settings, QWidget *parent = nullptr);
    CheckSettings settings() const;

private:
    CheckSettings m_settings;
    QCheckBox *m_onSave = nullptr;
    QLineEdit *m_ignore = nullptr;
    QSpinBox *m_indent = nullptr;
    QSpinBox *m_wrap = nullptr;
};
