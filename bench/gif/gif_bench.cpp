// Helper for the GIF encoding comparison:
//   pagelorn-gif-bench generate DIR COUNT      true-colour 320x240 PNG frames
//   pagelorn-gif-bench encode OUT.gif FRAME... one animation, as the animator builds it
//   pagelorn-gif-bench psnr ANIM.gif FRAME...  PSNR of the animation against the frames
#include "tools/gif/gif_image.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

int generate(const QString &dir, int count)
{
    QDir().mkpath(dir);
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0, 4);
    for (int n = 0; n < count; ++n) {
        QImage frame(320, 240, QImage::Format_RGB32);
        const double t = n / double(count);
        for (int y = 0; y < 240; ++y) {
            auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
            for (int x = 0; x < 320; ++x) {
                // A sky-like gradient, two moving soft discs and a little sensor noise.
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
        if (!frame.save(QStringLiteral("%1/frame%2.png").arg(dir).arg(n, 3, 10, QLatin1Char('0'))))
            return 1;
    }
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
        if (args.size() == 3 && args[0] == "generate")
            return generate(args[1], args[2].toInt());
        if (args.size() >= 3 && args[0] == "encode")
            return encode(args[1], args.mid(2));
        if (args.size() >= 3 && args[0] == "psnr")
            return psnr(args[1], args.mid(2));
    } catch (const GifError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: %s generate DIR N | encode OUT FRAMES... | psnr GIF FRAMES...\n",
                 argv[0]);
    return 2;
}
