#include "tools/gif/gif_image.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An indexed frame whose pixel (x, y) has index (x + 2 * y) % colours.
GifFrame patterned(int width, int height, const QList<QRgb> &table)
{
    GifFrame f;
    f.image = QImage(width, height, QImage::Format_Indexed8);
    f.image.setColorTable(table);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            f.image.setPixel(x, y, uint((x + 2 * y) % table.size()));
    return f;
}

const QList<QRgb> fourColours = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                                 qRgb(255, 255, 255)};

void expectSamePixels(const QImage &a, const QImage &b)
{
    ASSERT_EQ(a.size(), b.size());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
}

QByteArray twoFrameAnimation()
{
    TGifImage gif;
    GifFrame first = patterned(6, 5, fourColours);
    first.delayMs = 250;
    first.disposal = 2;
    first.transparentIndex = 3;
    first.comment = {"first", "frame"};
    GifFrame second = patterned(3, 2, {qRgb(1, 2, 3), qRgb(4, 5, 6)});
    second.topLeft = QPoint(2, 3);
    second.disposal = 3;
    second.delayMs = 70;
    gif.addFrame(first);
    gif.addFrame(second);
    gif.setLooping(true);
    gif.setRepeatCount(3);
    gif.setComment({"made by", "a test"});
    return gif.saveToData();
}

TEST(GifImage, AnimationRoundTripKeepsEveryProperty)
{
    TGifImage gif;
    gif.loadFromData(twoFrameAnimation());
    EXPECT_FALSE(gif.isDamaged());
    EXPECT_EQ(gif.version(), "89a");
    EXPECT_EQ(gif.count(), 2);
    EXPECT_EQ(gif.currentIndex(), 0);
    EXPECT_EQ(gif.screenWidth(), 6);
    EXPECT_EQ(gif.screenHeight(), 5);
    EXPECT_TRUE(gif.looping());
    EXPECT_EQ(gif.repeatCount(), 3);
    EXPECT_EQ(gif.comment(), QStringList({"made by", "a test"}));

    const GifFrame &a = gif.frame(0);
    EXPECT_EQ(a.delayMs, 250);
    EXPECT_EQ(a.disposal, 2);
    EXPECT_EQ(a.transparentIndex, 3);
    EXPECT_EQ(a.transparentColor(), QColor(255, 255, 255));
    EXPECT_EQ(a.comment, QStringList({"first", "frame"}));
    expectSamePixels(a.image, patterned(6, 5, fourColours).image);

    const GifFrame &b = gif.frame(1);
    EXPECT_EQ(b.topLeft, QPoint(2, 3));
    EXPECT_EQ(b.disposal, 3);
    EXPECT_EQ(b.delayMs, 70);
    EXPECT_EQ(b.transparentIndex, -1);
    EXPECT_FALSE(b.transparentColor().has_value());
    EXPECT_TRUE(b.comment.isEmpty());
    expectSamePixels(b.image, patterned(3, 2, {qRgb(1, 2, 3), qRgb(4, 5, 6)}).image);

    // Saving what was loaded gives the same file again.
    EXPECT_EQ(gif.saveToData(), twoFrameAnimation());
}

TEST(GifImage, InterlacedFrameRoundTripsAndOtherDecodersAgree)
{
    QList<QRgb> table;
    for (int i = 0; i < 16; ++i)
        table.append(qRgb(i * 16, 255 - i * 16, i * 7));
    TGifImage gif;
    GifFrame frame = patterned(7, 19, table);
    frame.interlaced = true;
    gif.addFrame(frame);
    const QByteArray bytes = gif.saveToData();
    EXPECT_TRUE(bytes.startsWith("GIF87a"));

    TGifImage loaded;
    loaded.loadFromData(bytes);
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_TRUE(loaded.frame(0).interlaced);
    expectSamePixels(loaded.frame(0).image, frame.image);

    // Qt's own GIF reader is an independent decoder of what we wrote.
    const QImage reference = QImage::fromData(bytes, "GIF");
    ASSERT_FALSE(reference.isNull());
    expectSamePixels(reference.convertToFormat(QImage::Format_RGB32),
                     frame.image.convertToFormat(QImage::Format_RGB32));
}

TEST(GifImage, VersionFollowsTheFrameCountAndFramesAreEdited)
{
    TGifImage gif;
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    gif.addFrame(red, GifColorReduction::Quantizing);
    EXPECT_EQ(gif.version(), "87a");
    gif.addFrame(red.scaled(2, 2), GifColorReduction::Truncate666);
    EXPECT_EQ(gif.version(), "89a");
    gif.addFrame(red.scaled(3, 3), GifColorReduction::Tripel);
    EXPECT_EQ(gif.currentIndex(), 2);

    gif.moveFrame(2, 1);
    EXPECT_EQ(gif.currentIndex(), 1);
    EXPECT_EQ(gif.frame(1).image.width(), 3);

    gif.setCurrentIndex(2);
    gif.deleteFrame(2);
    EXPECT_EQ(gif.currentIndex(), 1) << "deleting the last frame makes the previous current";
    gif.setCurrentIndex(0);
    gif.deleteFrame(0);
    EXPECT_EQ(gif.currentIndex(), 0);
    EXPECT_EQ(gif.count(), 1);

    gif.grayscale();
    const QRgb c = gif.frame(0).image.pixel(0, 0);
    EXPECT_EQ(qRed(c), qGreen(c));
    EXPECT_EQ(qGreen(c), qBlue(c));
    gif.deleteFrame(0);
    EXPECT_EQ(gif.currentIndex(), -1);
    EXPECT_THROW(gif.grayscale(), GifError);
    EXPECT_THROW(gif.saveToData(), GifError);
}

TEST(GifImage, TransparentColourPicksThePaletteEntryAndCanBeRemoved)
{
    TGifImage gif;
    gif.addFrame(patterned(4, 4, fourColours));
    gif.setFrameTransparentColor(QColor(0, 250, 5));
    EXPECT_EQ(gif.frame(0).transparentIndex, 1);
    gif.setFrameTransparentColor(QColor());
    EXPECT_EQ(gif.frame(0).transparentIndex, -1);
}

double psnr(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) {
            const QRgb p = x.pixel(c, r);
            const QRgb q = y.pixel(c, r);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                sum += d * d;
        }
    const double mse = sum / (3.0 * x.width() * x.height());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

struct ReductionCase
{
    const char *name;
    GifColorReduction method;
    double minPsnr;
};

class ColourReduction : public testing::TestWithParam<ReductionCase>
{
};

TEST_P(ColourReduction, TrueColourPictureFitsAPaletteCloseToIt)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
    int transparent = 0;
    const QImage reduced = reduceColors(picture, GetParam().method, &transparent);
    EXPECT_EQ(reduced.format(), QImage::Format_Indexed8);
    EXPECT_LE(reduced.colorCount(), 256);
    EXPECT_EQ(transparent, -1);
    EXPECT_GE(psnr(picture, reduced), GetParam().minPsnr);

    // Whatever the palette, each pixel gets the entry nearest to it.
    const QList<QRgb> table = reduced.colorTable();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const auto d2 = [&](QRgb c) {
                const QRgb p = picture.pixel(x, y);
                const int dr = qRed(p) - qRed(c), dg = qGreen(p) - qGreen(c),
                          db = qBlue(p) - qBlue(c);
                return dr * dr + dg * dg + db * db;
            };
            int best = INT_MAX;
            for (const QRgb c : table)
                best = std::min(best, d2(c));
            ASSERT_EQ(d2(reduced.pixel(x, y)), best) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Methods, ColourReduction,
    testing::Values(ReductionCase{"FrequencyOfUse", GifColorReduction::FrequencyOfUse, 20},
                    ReductionCase{"Quantizing", GifColorReduction::Quantizing, 33},
                    ReductionCase{"Truncate784", GifColorReduction::Truncate784, 22},
                    ReductionCase{"Truncate666", GifColorReduction::Truncate666, 22},
                    ReductionCase{"Tripel", GifColorReduction::Tripel, 22}),
    [](const auto &info) { return std::string(info.param.name); });

// Colours from all round the hue circle, shaded and with a fine texture, as
// in a photograph of a busy scene: far more colours than a palette holds.
QImage busyPicture()
{
    QImage picture(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) {
            const int texture = (x * 7 + y * 13) % 11 - 5;
            const QColor c = QColor::fromHsv(x * 359 / 95, 90 + y * 2, 60 + y * 3);
            picture.setPixel(x, y,
                             qRgb(std::clamp(c.red() + texture, 0, 255),
                                  std::clamp(c.green() - texture, 0, 255),
                                  std::clamp(c.blue() + 2 * texture, 0, 255)));
        }
    return picture;
}

TEST(ColourReductionQuality, BusyPictureKeepsItsDetail)
{
    const QImage picture = busyPicture();
    int transparent = 0;
    const QImage reduced = reduceColors(picture, GifColorReduction::Quantizing, &transparent);
    EXPECT_LE(reduced.colorCount(), 256);
    // Cutting boxes at the median pixel of their widest channel, and mapping
    // through a coarse cache with weighted distances, gave 31.9 dB here.
    EXPECT_GE(psnr(picture, reduced), 32.5);
}

TEST(ColourReductionQuality, ClearPixelsOfABusyPictureKeepAnEntryOfTheirOwn)
{
    QImage picture = busyPicture().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        picture.setPixel(y % 8, y, qRgba(10, 20, 30, 0));
    int transparent = -1;
    const QImage reduced = reduceColors(picture, GifColorReduction::Quantizing, &transparent);
    // The picture has colours enough for every entry, so the clear one must
    // not push the palette past 256.
    ASSERT_LE(reduced.colorCount(), 256);
    ASSERT_GE(transparent, 0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(reduced.pixelIndex(x, y) == transparent, x == y % 8) << x << "," << y;
}

TEST(ColourReductionExact, FewColoursAndClearPixelsAreKeptExactly)
{
    QImage picture(5, 5, QImage::Format_ARGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixel(x, y, x == y ? qRgba(0, 0, 0, 0) : qRgb(x * 50, 3, y * 40));
    int transparent = -1;
    const QImage reduced = reduceColors(picture, GifColorReduction::Quantizing, &transparent);
    ASSERT_GE(transparent, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            if (x == y)
                EXPECT_EQ(reduced.pixelIndex(x, y), transparent);
            else
                EXPECT_EQ(reduced.pixel(x, y), picture.pixel(x, y));
        }
}

// Loads what it can of the bytes; returns the error text or "".
std::string tryLoad(TGifImage &gif, const QByteArray &bytes)
{
    try {
        gif.loadFromData(bytes);
    } catch (const GifError &e) {
        return e.what();
    }
    return {};
}

TEST(GifImageDamage, TruncatedFileKeepsTheFramesReadSoFar)
{
    const QByteArray whole = twoFrameAnimation();
    TGifImage gif;
    // Cut inside the second frame's data: the first frame is whole.
    EXPECT_EQ(tryLoad(gif, whole.left(whole.size() - 40)), "");
    EXPECT_TRUE(gif.isDamaged());
    EXPECT_FALSE(gif.damage().isEmpty());
    ASSERT_GE(gif.count(), 1);
    expectSamePixels(gif.frame(0).image, patterned(6, 5, fourColours).image);

    // Only the header: nothing to keep, so the load fails and the image is empty.
    EXPECT_NE(tryLoad(gif, whole.left(8)), "");
    EXPECT_TRUE(gif.isEmpty());
    EXPECT_NE(tryLoad(gif, QByteArray("not a gif at all")), "");
    EXPECT_TRUE(gif.isEmpty());
    EXPECT_THROW(gif.loadFromFile(QStringLiteral("/nonexistent/x.gif")), GifError);
}

// A hand-made stream: screen, two-entry global table, then the blocks given.
QByteArray stream(const QByteArray &blocks, quint16 width = 4, quint16 height = 4)
{
    QByteArray b("GIF89a");
    b.append(char(width & 0xff)).append(char(width >> 8));
    b.append(char(height & 0xff)).append(char(height >> 8));
    b.append(char(0x80)).append('\0').append('\0');
    b.append(QByteArray::fromHex("000000ffffff"));
    b.append(blocks);
    return b;
}

QByteArray imageBlock(quint16 width, quint16 height, const QByteArray &data)
{
    QByteArray b(",");
    b.append(QByteArray::fromHex("00000000"));
    b.append(char(width & 0xff)).append(char(width >> 8));
    b.append(char(height & 0xff)).append(char(height >> 8));
    b.append('\0');
    b.append(data);
    return b;
}

// Minimum code size 2; one sub-block holding the codes clear, 0 and end.
const QByteArray onePixel = QByteArray::fromHex("0202440100");

TEST(GifImageDamage, HostileStreamsLoadWhatIsThereWithoutTrustingDeclaredSizes)
{
    TGifImage gif;
    // A frame declaring 65535 x 65535 pixels backed by a few bytes: the
    // decoder must not allocate gigabytes first.
    EXPECT_NE(tryLoad(gif, stream(imageBlock(65535, 65535, onePixel) + ";", 65535, 65535)), "");
    EXPECT_TRUE(gif.isEmpty());

    // A zero-sized frame is skipped; the frame after it still loads.
    const QByteArray zero = imageBlock(0, 0, onePixel);
    const QByteArray good = imageBlock(1, 1, onePixel);
    EXPECT_EQ(tryLoad(gif, stream(zero + good + ";")), "");
    EXPECT_EQ(gif.count(), 1);
    EXPECT_TRUE(gif.isDamaged());

    // Codes past the table's end are garbage in the data: the load must
    // not crash and whatever it keeps must be drawable.
    const QByteArray badCodes = QByteArray::fromHex("0205ffffffffff00");
    tryLoad(gif, stream(good + imageBlock(4, 4, badCodes) + ";"));
    EXPECT_GE(gif.count(), 1);
    for (int i = 0; i < gif.count(); ++i)
        EXPECT_FALSE(gif.frameImage(i).isNull());
}

TEST(GifImageDamage, CancelKeepsDecodedFramesOrFailsWhenThereAreNone)
{
    const QByteArray bytes = twoFrameAnimation();
    TGifImage gif;
    int frames = 0;
    gif.loadFromData(bytes, [&](TGifImage::Stage stage, int, const QString &) {
        if (stage != TGifImage::Stage::Running)
            return true;
        // Called before each block: give up once a frame has been decoded.
        return ++frames < 6;
    });
    EXPECT_TRUE(gif.isDamaged());
    EXPECT_GE(gif.count(), 1);
    EXPECT_LT(gif.count(), 2);

    EXPECT_THROW(gif.loadFromData(bytes, [](auto, int, const QString &) { return false; }),
                 GifCancelled);
    EXPECT_TRUE(gif.isEmpty());
}

struct DisposalCase
{
    const char *name;
    int disposal;
    QRgb expected; // at the square after the next frame
};

class Disposal : public testing::TestWithParam<DisposalCase>
{
};

TEST_P(Disposal, NextFrameSeesTheAreaAsTheMethodLeftIt)
{
    TGifImage gif;
    GifFrame background = patterned(4, 4, {qRgb(255, 0, 0)});
    GifFrame square = patterned(2, 2, {qRgb(0, 0, 255)});
    square.topLeft = QPoint(1, 1);
    square.disposal = GetParam().disposal;
    GifFrame dot = patterned(1, 1, {qRgb(0, 255, 0)});
    gif.addFrame(background);
    gif.addFrame(square);
    gif.addFrame(dot);

    GifCanvas canvas(gif);
    EXPECT_EQ(canvas.size(), QSize(4, 4));
    EXPECT_EQ(canvas.show(1).pixel(1, 1), qRgb(0, 0, 255));
    const QImage after = canvas.show(2);
    EXPECT_EQ(after.pixel(2, 2), GetParam().expected);
    EXPECT_EQ(after.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(after.pixel(3, 3), qRgb(255, 0, 0));
    // Jumping back recomposes from the start.
    EXPECT_EQ(canvas.show(0).pixel(2, 2), qRgb(255, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Methods, Disposal,
                         testing::Values(DisposalCase{"Undefined", 0, qRgb(0, 0, 255)},
                                         DisposalCase{"Leave", 1, qRgb(0, 0, 255)},
                                         DisposalCase{"RestoreBackground", 2, qRgba(0, 0, 0, 0)},
                                         DisposalCase{"RestorePrevious", 3, qRgb(255, 0, 0)}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
