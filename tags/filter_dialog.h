#pragma once

#include "tags/tag_dialog.h"

class QButtonGroup;
class QLineEdit;

// "IE Filter Effect": one of eight effects around a text.
class TFilter : public TTagDialog
{
    Q_OBJECT
public:
    explicit TFilter(QWidget *parent = nullptr);

    QString build() const override;
    int checkedEffect() const;
    QButtonGroup *effects() const { return m_effects; }
    QLineEdit *textEdit() const { return m_text; }

private:
    QButtonGroup *m_effects = nullptr;
    QLineEdit *m_text = nullptr;
};
