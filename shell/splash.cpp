#include "shell/splash.h"

#include "shell/maker.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int MinimumWidth = 420;
constexpr int Height = 160;
constexpr int TitleMargin = 24;
constexpr int TitlePointSize = 22;
constexpr int SmallestTitlePointSize = 10;

QString title()
{
    return QString::fromLatin1(Maker::FrameCaption);
}

} // namespace

TSplash::TSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Splash"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int widest = screen ? screen->availableGeometry().width() : MinimumWidth;
    // The banner grows to hold the whole name; only a screen too narrow for
    // that makes the name smaller instead.
    m_titleFont = font();
    m_titleFont.setBold(true);
    int advance = 0;
    for (int size = TitlePointSize; size >= SmallestTitlePointSize; --size) {
        m_titleFont.setPointSize(size);
        advance = QFontMetrics(m_titleFont).horizontalAdvance(title());
        if (advance + 2 * TitleMargin <= widest)
            break;
    }
    resize(std::max(MinimumWidth, advance + 2 * TitleMargin), Height);
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

QRect TSplash::titleRect() const
{
    return QRect(TitleMargin, 20, width() - 2 * TitleMargin, 70);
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
    p.setFont(m_titleFont);
    p.setPen(Qt::white);
    p.drawText(titleRect(), Qt::AlignCenter, title());
    QFont f = font();
    f.setPointSize(9);
    p.setFont(f);
    p.drawText(QRect(0, height() - 30, width(), 26), Qt::AlignCenter,
               QStringLiteral("Hand-written web pages, made with care."));
}
