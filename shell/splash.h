#pragma once

#include <QWidget>

// The start-up banner: borderless, centred, gone as soon as the frame shows.
class TSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TSplash(QWidget *parent = nullptr);

    // Where the program's name is drawn, and in which font.
    QFont titleFont() const { return m_titleFont; }
    QRect titleRect() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QFont m_titleFont;
};
