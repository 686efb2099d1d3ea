#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <functional>

// The bitmap and GIF converters. Failures of the GIF side come back as a code
// of this table; a bitmap that cannot be read or an output that cannot be
// written throws FileError instead.
namespace GifConvert {

enum Code
{
    None = 0,
    Cancelled = 1,
    InternalError = 2,
    InvalidFormat = 3,
    TooManyColors = 4,
    IndexOutOfBounds = 5,
    GdiError = 6,
    FileNotFound = 7,
    ResourceNotFound = 8,
};

// "None", "Operation Cancelled" ... "Resource not Found"; unknown codes give "".
QString errorText(int code);

struct BmpToGifOptions
{
    bool interlaced = false;
    bool transparent = false;
    QColor transparentColor;
};

// The colour a bitmap reports as transparent: its bottom-left pixel.
QColor bitmapTransparentColor(const QImage &bitmap);
QImage loadBitmap(const QString &path);

// Progress goes from 0 to 100 while the GIF is written.
int bitmapToGif(const QImage &bitmap, const QString &output, const BmpToGifOptions &options,
                const std::function<void(int percent)> &progress = {});
int gifToBitmap(const QString &input, const QString &output);
// Writes every frame as folder/FrameNNN.bmp, numbered from 001.
int deAnimate(const QString &input, const QString &folder);
QString frameFileName(const QString &folder, int number);

} // namespace GifConvert
