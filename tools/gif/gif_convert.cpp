#include "tools/gif/gif_convert.h"

#include "shell/errors.h"
#include "shell/user_files.h"
#include "tools/gif/gif_image.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <array>

namespace GifConvert {

namespace {

// Loads a GIF into image, or gives the code of why it could not.
int loadGif(const QString &input, TGifImage &image)
{
    if (!QFileInfo(input).isFile())
        return FileNotFound;
    try {
        image.loadFromFile(input);
    } catch (const GifCancelled &) {
        return Cancelled;
    } catch (const GifError &) {
        return InvalidFormat;
    }
    return image.isEmpty() ? InvalidFormat : None;
}

void writeBitmap(const QImage &image, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Cannot create %1: %2").arg(path, file.errorString()));
    QImageWriter writer(&file, "bmp");
    if (!writer.write(image) || !file.commit())
        throw FileError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace

QString errorText(int code)
{
    static const std::array<const char *, 9> texts = {
        "None",
        "Operation Cancelled",
        "Internal Error",
        "Invalid File Format",
        "Image contains too many Colors (>256)",
        "Index out of Bounds",
        "Windows GDI Error",
        "File not Found",
        "Resource not Found",
    };
    if (code < 0 || code >= int(texts.size()))
        return {};
    return QString::fromLatin1(texts[std::size_t(code)]);
}

QColor bitmapTransparentColor(const QImage &bitmap)
{
    if (bitmap.isNull())
        return QColor(Qt::black);
    return QColor(bitmap.pixel(0, bitmap.height() - 1));
}

QImage loadBitmap(const QString &path)
{
    QFile file;
    try {
        UserFiles::openForReading(file, path);
    } catch (const FileError &e) {
        throw FileError(QStringLiteral("Cannot read the bitmap %1: %2").arg(path, e.reason()));
    }
    QImageReader reader(&file, QFileInfo(path).suffix().toLatin1());
    QImage image = reader.read();
    if (image.isNull())
        throw FileError(
            QStringLiteral("Cannot read the bitmap %1: %2").arg(path, reader.errorString()));
    return image;
}

int bitmapToGif(const QImage &bitmap, const QString &output, const BmpToGifOptions &options,
                const std::function<void(int percent)> &progress)
{
    if (bitmap.isNull())
        return InvalidFormat;
    QImage picture = bitmap.convertToFormat(QImage::Format_ARGB32);
    if (options.transparent) {
        const QRgb key = options.transparentColor.rgb() & 0xffffff;
        for (int y = 0; y < picture.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                if ((line[x] & 0xffffff) == key)
                    line[x] = 0;
        }
    } else {
        // Without the flag every pixel is shown, whatever alpha the file has.
        picture = picture.convertToFormat(QImage::Format_RGB32);
    }
    if (progress)
        progress(0);
    GifFrame frame;
    frame.image = reduceColors(picture, GifColorReduction::Quantizing, &frame.transparentIndex);
    if (frame.transparentIndex >= 0) {
        // The keyed pixels were cleared above; their entry carries the chosen
        // colour, as a viewer that ignores transparency shows it.
        frame.image.setColor(frame.transparentIndex, options.transparentColor.rgb());
    }
    if (progress)
        progress(50);
    frame.interlaced = options.interlaced;
    TGifImage image;
    image.addFrame(frame);
    try {
        image.saveToFile(output);
    } catch (const GifError &e) {
        throw FileError(e.message());
    }
    if (progress)
        progress(100);
    return None;
}

int gifToBitmap(const QString &input, const QString &output)
{
    TGifImage image;
    if (const int code = loadGif(input, image))
        return code;
    GifCanvas canvas(image);
    QImage picture(canvas.size(), QImage::Format_RGB32);
    picture.fill(image.backgroundColor());
    const QImage first = canvas.show(0);
    for (int y = 0; y < picture.height(); ++y) {
        auto *out = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const auto *in = reinterpret_cast<const QRgb *>(first.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(in[x]))
                out[x] = in[x] | 0xff000000u;
    }
    writeBitmap(picture, output);
    return None;
}

QString frameFileName(const QString &folder, int number)
{
    return QStringLiteral("%1/Frame%2.bmp").arg(folder).arg(number, 3, 10, QLatin1Char('0'));
}

int deAnimate(const QString &input, const QString &folder)
{
    TGifImage image;
    if (const int code = loadGif(input, image))
        return code;
    for (int i = 0; i < image.count(); ++i)
        writeBitmap(image.frame(i).image.convertToFormat(QImage::Format_RGB32),
                    frameFileName(folder, i + 1));
    return None;
}

} // namespace GifConvert
