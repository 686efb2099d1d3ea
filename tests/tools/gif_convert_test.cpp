#include "shell/errors.h"
#include "tools/gif/gif_convert.h"
#include "tools/gif/gif_image.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QImage testBitmap()
{
    QImage image(9, 7, QImage::Format_RGB32);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            image.setPixel(x, y, (x + y) % 3 == 0 ? qRgb(255, 0, 255) : qRgb(x * 20, y * 30, 99));
    return image;
}

void expectSamePixels(const QImage &a, const QImage &b)
{
    ASSERT_EQ(a.size(), b.size());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            ASSERT_EQ(a.pixel(x, y) | 0xff000000u, b.pixel(x, y) | 0xff000000u) << x << "," << y;
}

TEST(GifConvert, ErrorTableAndMissingInput)
{
    EXPECT_EQ(GifConvert::errorText(0), "None");
    EXPECT_EQ(GifConvert::errorText(4), "Image contains too many Colors (>256)");
    EXPECT_EQ(GifConvert::errorText(7), "File not Found");
    EXPECT_EQ(GifConvert::errorText(9), "");

    QTemporaryDir dir;
    EXPECT_EQ(GifConvert::gifToBitmap(dir.filePath("missing.gif"), dir.filePath("out.bmp")),
              GifConvert::FileNotFound);
    EXPECT_EQ(GifConvert::deAnimate(dir.filePath("missing.gif"), dir.path()),
              GifConvert::FileNotFound);
    EXPECT_FALSE(QFile::exists(dir.filePath("out.bmp")));

    QFile junk(dir.filePath("junk.gif"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is no picture");
    junk.close();
    EXPECT_EQ(GifConvert::gifToBitmap(junk.fileName(), dir.filePath("out.bmp")),
              GifConvert::InvalidFormat);
    EXPECT_THROW(GifConvert::loadBitmap(junk.fileName()), FileError);
}

// A pipe would block the converters and a device never end: refused at once.
TEST(GifConvert, PipesAndDevicesAreRefusedAtOnce)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.gif");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ::alarm(20);
    for (const QString &path : {pipe, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(GifConvert::gifToBitmap(path, dir.filePath("out.bmp")),
                  GifConvert::FileNotFound);
        try {
            GifConvert::loadBitmap(path);
            ADD_FAILURE() << "read a bitmap from " << path.toStdString();
        } catch (const FileError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("not a regular file")))
                << e.message().toStdString();
        }
        TGifImage gif;
        try {
            gif.loadFromFile(path);
            ADD_FAILURE() << "read a GIF from " << path.toStdString();
        } catch (const GifError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("not a regular file")))
                << e.message().toStdString();
        }
    }
    ::alarm(0);
    EXPECT_FALSE(QFile::exists(dir.filePath("out.bmp")));
}

TEST(GifConvert, BitmapToGifAndBackKeepsPixelsAndMarksTheTransparentColour)
{
    QTemporaryDir dir;
    const QImage bitmap = testBitmap();
    EXPECT_EQ(GifConvert::bitmapTransparentColor(bitmap), QColor(bitmap.pixel(0, 6)));

    GifConvert::BmpToGifOptions options;
    options.interlaced = true;
    options.transparent = true;
    options.transparentColor = QColor(255, 0, 255);
    std::vector<int> seen;
    const QString gifPath = dir.filePath("out.gif");
    EXPECT_EQ(GifConvert::bitmapToGif(bitmap, gifPath, options, [&](int p) { seen.push_back(p); }),
              GifConvert::None);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 100);

    TGifImage gif;
    gif.loadFromFile(gifPath);
    ASSERT_EQ(gif.count(), 1);
    const GifFrame &frame = gif.frame(0);
    EXPECT_TRUE(frame.interlaced);
    ASSERT_GE(frame.transparentIndex, 0);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(frame.image.pixelIndex(x, y) == frame.transparentIndex, (x + y) % 3 == 0);
    // The file's palette entry for the transparent index is the chosen colour.
    EXPECT_EQ(frame.transparentColor(), QColor(255, 0, 255));
    ASSERT_GT(gif.palette().size(), frame.transparentIndex);
    EXPECT_EQ(gif.palette()[frame.transparentIndex], qRgb(255, 0, 255));

    // Without transparency the bitmap comes back unchanged.
    options.transparent = false;
    ASSERT_EQ(GifConvert::bitmapToGif(bitmap, gifPath, options), GifConvert::None);
    const QString bmpPath = dir.filePath("back.bmp");
    ASSERT_EQ(GifConvert::gifToBitmap(gifPath, bmpPath), GifConvert::None);
    expectSamePixels(GifConvert::loadBitmap(bmpPath), bitmap);

    EXPECT_THROW(GifConvert::bitmapToGif(bitmap, dir.filePath("no/such/dir/x.gif"), options),
                 FileError);
}

TEST(GifConvert, DeAnimationWritesNumberedFrames)
{
    QTemporaryDir dir;
    TGifImage gif;
    for (int i = 0; i < 12; ++i) {
        QImage picture(3, 2, QImage::Format_RGB32);
        picture.fill(qRgb(i * 20, 0, 0));
        gif.addFrame(picture, GifColorReduction::FrequencyOfUse);
    }
    const QString input = dir.filePath("twelve.gif");
    gif.saveToFile(input);
    const QString out = dir.filePath("frames");
    ASSERT_TRUE(QDir().mkpath(out));

    ASSERT_EQ(GifConvert::deAnimate(input, out), GifConvert::None);
    QStringList expected;
    for (int i = 1; i <= 12; ++i)
        expected << QStringLiteral("Frame%1.bmp").arg(i, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name), expected);
    EXPECT_EQ(GifConvert::frameFileName(out, 12), out + "/Frame012.bmp");
    EXPECT_EQ(QImage(out + "/Frame012.bmp").pixel(1, 1), qRgb(220, 0, 0));
}

} // namespace
