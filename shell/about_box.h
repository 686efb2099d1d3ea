#pragma once

#include <QDialog>

// "About Pagelorn...": modal; closes on any click or after ten seconds.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    static constexpr int AutoCloseMs = 10000;
    explicit TAboutBox(QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
};
