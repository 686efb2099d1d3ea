#pragma once

#include <QDialog>

struct MemoryFigures
{
    quint64 totalKb = 0;
    int loadPercent = 0;
};

// Reads /proc/meminfo text: total memory and the share in use.
MemoryFigures parseMemInfo(const QByteArray &meminfo);
// "#,###" + " KB" as the About box shows it.
QString formatKb(quint64 kb);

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
