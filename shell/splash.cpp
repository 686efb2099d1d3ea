#include "shell/splash.h"

#include "shell/maker.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

TSplash::TSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Splash"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(420, 160);
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(0x1d, 0x4f, 0x91));
    g.setColorAt(1, QColor(0x0b, 0x25, 0x4a));
    p.fillRect(rect(), g);
    p.setPen(QColor(0xe0, 0x7a, 0x10));
    p.fillRect(QRect(0, height() - 36, width(), 4), QColor(0xe0, 0x7a, 0x10));
    QFont f = font();
    f.setPointSize(22);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 20, width(), 70), Qt::AlignCenter, QString::fromLatin1(Maker::FrameCaption));
    f.setPointSize(9);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, height() - 30, width(), 26), Qt::AlignCenter,
               QStringLiteral("Hand-written web pages, made with care."));
}
