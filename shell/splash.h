#pragma once

#include <QWidget>

// The start-up banner: borderless, centred, gone as soon as the frame shows.
class TSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TSplash(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
};
