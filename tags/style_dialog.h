#pragma once

#include "tags/tag_dialog.h"

class QComboBox;
class QGridLayout;
class QTabWidget;

// "Style Sheet": the properties of one selector on four tabs.
class TStyle : public TTagDialog
{
    Q_OBJECT
public:
    explicit TStyle(QWidget *parent = nullptr);

    QString build() const override;
    QTabWidget *tabs() const { return m_tabs; }

private:
    QComboBox *combo(const QString &objectName, const QStringList &items, bool completing);
    // The text of the control with this object name (an edit, a combo box or
    // a colour field).
    QString text(const char *objectName) const;
    // A measure: its value then its unit, nothing between.
    QString measure(const char *value, const char *unit) const;

    void addRow(QGridLayout *grid, const QString &label, QWidget *field, QWidget *unit = nullptr);

    QTabWidget *m_tabs = nullptr;
};
