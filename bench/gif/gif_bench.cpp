// Helper for the GIF encoding comparison:
//   pagelorn-gif-bench generate KIND DIR COUNT true-colour 320x240 PNG frames of one
//                                              kind: sky, photo or graphic
//   pagelorn-gif-bench encode OUT.gif FRAME... one animation, as the animator builds it
//   pagelorn-gif-bench psnr ANIM.gif FRAME...  PSNR of the animation against the frames
#include "tools/gif/gif_image.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

// A sky-like gradient, two moving soft discs and a little sensor noise.
QImage sky(int n, int count, std::mt19937 &rng)
{
    std::normal_distribution<double> noise(0, 4);
    QImage frame(320, 240, QImage::Format_RGB32);
    const double t = n / double(count);
    for (int y = 0; y < 240; ++y) {
        auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
        for (int x = 0; x < 320; ++x) {
            double r = 40 + 150 * y / 240.0, g = 90 + 100 * x / 320.0, b = 200 - 80 * y / 240.0;
            const double dx1 = x - (40 + 240 * t), dy1 = y - 120;
            const double d1 = std::exp(-(dx1 * dx1 + dy1 * dy1) / 1800.0);
            const double dx2 = x - 160, dy2 = y - (200 - 160 * t);
            const double d2 = std::exp(-(dx2 * dx2 + dy2 * dy2) / 900.0);
            r += 180 * d1 - 30 * d2;
            g += 40 * d1 + 120 * d2;
            b += -90 * d1 + 60 * d2;
            const auto clamp = [&](double v) {
                return int(std::lround(std::clamp(v + noise(rng), 0.0, 255.0)));
            };
            line[x] = qRgb(clamp(r), clamp(g), clamp(b));
        }
    }
    return frame;
}

// Colours from all round the hue circle with fine texture and noise, as a
// photograph of a busy scene has: the hardest kind of picture for 256 colours.
QImage photo(int n, int count, std::mt19937 &rng)
{
    std::normal_distribution<double> noise(0, 6);
    QImage frame(320, 240, QImage::Format_RGB32);
    const double t = n / double(count);
    for (int y = 0; y < 240; ++y) {
        auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
        for (int x = 0; x < 320; ++x) {
            const double dx = x - 160, dy = y - 120;
            const double angle = std::atan2(dy, dx) + 2 * M_PI * t;
            const double hue = std::fmod(angle / (2 * M_PI) + 1.0 + 0.1 * std::sin(y / 17.0), 1.0);
            const double radius = std::sqrt(dx * dx + dy * dy) / 200.0;
            const double saturation = std::clamp(0.25 + radius, 0.0, 1.0);
            const double texture = 0.5 + 0.25 * std::sin(x * 0.21 + 5 * t) * std::cos(y * 0.13);
            const double value = std::clamp(0.3 + 0.5 * texture + 0.2 * y / 240.0, 0.0, 1.0);
            const QColor c = QColor::fromHsvF(float(hue), float(saturation), float(value));
            const auto clamp = [&](int v) {
                return int(std::lround(std::clamp(v + noise(rng), 0.0, 255.0)));
            };
            line[x] = qRgb(clamp(c.red()), clamp(c.green()), clamp(c.blue()));
        }
    }
    return frame;
}

// Flat-coloured shapes with smoothed edges and a gradient button moving over
// a plain page, as a web page's banner or logo has.
QImage graphic(int n, int count, std::mt19937 &)
{
    QImage frame(320, 240, QImage::Format_RGB32);
    frame.fill(qRgb(245, 243, 236));
    const double t = n / double(count);
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 45));
    p.drawEllipse(QPointF(60 + 200 * t, 70), 45, 45);
    p.setBrush(QColor(20, 90, 170));
    p.drawRoundedRect(QRectF(150, 30 + 120 * t, 130, 60), 14, 14);
    p.setBrush(QColor(250, 190, 20));
    p.drawPolygon(QPolygonF({QPointF(30, 220), QPointF(110, 130 + 40 * t), QPointF(170, 220)}));
    QLinearGradient shine(0, 150, 0, 210);
    shine.setColorAt(0, QColor(120, 210, 90));
    shine.setColorAt(1, QColor(20, 110, 40));
    p.setBrush(shine);
    p.drawRoundedRect(QRectF(190, 150, 110, 60), 30, 30);
    p.setPen(QPen(QColor(40, 40, 40), 2.5));
    for (int i = 0; i < 6; ++i)
        p.drawLine(QPointF(10, 10 + 8 * i), QPointF(310, 20 + 8 * i + 30 * t));
    return frame;
}

int generate(const QString &kind, const QString &dir, int count)
{
    const auto make = kind == "sky"       ? sky
                      : kind == "photo"   ? photo
                      : kind == "graphic" ? graphic
                                          : nullptr;
    if (!make)
        return 2;
    QDir().mkpath(dir);
    std::mt19937 rng(7);
    for (int n = 0; n < count; ++n)
        if (!make(n, count, rng)
                 .save(QStringLiteral("%1/frame%2.png").arg(dir).arg(n, 3, 10, QLatin1Char('0'))))
            return 1;
    return 0;
}

int encode(const QString &out, const QStringList &frames)
{
    TGifImage gif;
    for (const QString &path : frames) {
        const QImage picture(path);
        if (picture.isNull())
            return 1;
        gif.addFrame(picture, GifColorReduction::Quantizing);
        // As the ImageMagick run is asked for: 1/10 s a frame, looping for ever.
        gif.setFrameDelay(100);
    }
    gif.setLooping(true);
    gif.saveToFile(out);
    return 0;
}

int psnr(const QString &anim, const QStringList &frames)
{
    TGifImage gif;
    gif.loadFromFile(anim);
    if (gif.count() != frames.size()) {
        std::fprintf(stderr, "%s has %d frames, expected %lld\n", qPrintable(anim), gif.count(),
                     qlonglong(frames.size()));
        return 1;
    }
    GifCanvas canvas(gif);
    double sum = 0;
    double samples = 0;
    for (int i = 0; i < gif.count(); ++i) {
        const QImage shown = canvas.show(i);
        const QImage original = QImage(frames[i]).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < original.height(); ++y)
            for (int x = 0; x < original.width(); ++x) {
                const QRgb a = original.pixel(x, y);
                const QRgb b = shown.pixel(x, y);
                for (int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)})
                    sum += d * d;
                samples += 3;
            }
    }
    const double mse = sum / samples;
    std::printf("%.2f\n", mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 4 && args[0] == "generate")
            return generate(args[1], args[2], args[3].toInt());
        if (args.size() >= 3 && args[0] == "encode")
            return encode(args[1], args.mid(2));
        if (args.size() >= 3 && args[0] == "psnr")
            return psnr(args[1], args.mid(2));
    } catch (const GifError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(
        stderr,
        "usage: %s generate sky|photo|graphic DIR N | encode OUT FRAMES... | psnr GIF FRAMES...\n",
        argv[0]);
    return 2;
}
