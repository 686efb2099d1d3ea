#pragma once

#include "tags/tag_dialog.h"

class QLabel;
class QLineEdit;
class QScrollBar;
class QSlider;

// "Color": mixes one colour with three scroll bars and inserts its HTML value.
class TFarve1 : public TTagDialog
{
    Q_OBJECT
public:
    explicit TFarve1(QWidget *parent = nullptr);

    QString build() const override;

    QColor colour() const;
    void setColour(const QColor &colour);
    // "Windows Colors...": the colour dialog; a confirmed colour moves the bars.
    void pickWindowsColour();

private:
    void showColour();
    void setPageStep(int step);

    QScrollBar *m_bars[3] = {};
    QLabel *m_barLabels[3] = {};
    QWidget *m_swatch = nullptr;
    QLineEdit *m_value = nullptr;
    QSlider *m_step = nullptr;
    QLabel *m_stepLabel = nullptr;
};
