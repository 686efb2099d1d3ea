#include "tools/gif/gif_image.h"

#include "shell/errors.h"
#include "shell/user_files.h"

#include <QFile>
#include <QPainter>
#include <QSaveFile>

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace {

struct Reader
{
    const QByteArray *data;
    qsizetype pos = 0;
};

int readBytes(GifFileType *gif, GifByteType *buffer, int length)
{
    auto *r = static_cast<Reader *>(gif->UserData);
    const int n = int(std::min<qsizetype>(length, r->data->size() - r->pos));
    if (n > 0)
        std::memcpy(buffer, r->data->constData() + r->pos, std::size_t(n));
    r->pos += std::max(n, 0);
    return std::max(n, 0);
}

int writeBytes(GifFileType *gif, const GifByteType *buffer, int length)
{
    static_cast<QByteArray *>(gif->UserData)
        ->append(reinterpret_cast<const char *>(buffer), length);
    return length;
}

QString errorText(int code)
{
    const char *text = GifErrorString(code);
    return text ? QString::fromLatin1(text) : QStringLiteral("GIF error %1").arg(code);
}

QStringList commentLines(const QByteArray &bytes)
{
    QString text = QString::fromLatin1(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.split(QLatin1Char('\n'));
}

QList<QRgb> colorTable(const ColorMapObject *map)
{
    QList<QRgb> table;
    if (!map)
        return table;
    table.reserve(map->ColorCount);
    for (int i = 0; i < map->ColorCount; ++i)
        table.append(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    return table;
}

// GIF colour tables hold a power of two from 2 to 256 entries.
ColorMapObject *makeMap(const QList<QRgb> &table)
{
    int size = 2;
    while (size < table.size())
        size *= 2;
    std::vector<GifColorType> colours(std::size_t(size), GifColorType{0, 0, 0});
    for (int i = 0; i < std::min<int>(int(table.size()), 256); ++i)
        colours[std::size_t(i)] = {GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])),
                                   GifByteType(qBlue(table[i]))};
    return GifMakeMapObject(size, colours.data());
}

int nearestIndex(const QList<QRgb> &table, const QColor &color)
{
    int best = -1;
    long bestDistance = 0;
    for (int i = 0; i < table.size(); ++i) {
        const long dr = qRed(table[i]) - color.red();
        const long dg = qGreen(table[i]) - color.green();
        const long db = qBlue(table[i]) - color.blue();
        const long d = dr * dr + dg * dg + db * db;
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Rows of an interlaced image arrive in four passes; this gives the row that
// the n-th stored line belongs to.
std::vector<int> interlacedRows(int height)
{
    std::vector<int> rows;
    rows.reserve(std::size_t(height));
    constexpr int start[] = {0, 4, 2, 1};
    constexpr int step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass])
            rows.push_back(y);
    return rows;
}

struct Closer
{
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

} // namespace

std::optional<QColor> GifFrame::transparentColor() const
{
    const QList<QRgb> table = image.colorTable();
    if (transparentIndex < 0 || transparentIndex >= table.size())
        return std::nullopt;
    return QColor(qRgb(qRed(table[transparentIndex]), qGreen(table[transparentIndex]),
                       qBlue(table[transparentIndex])));
}

TGifImage::TGifImage(QObject *parent) : QObject(parent) {}

void TGifImage::loadFromFile(const QString &path, const Progress &progress)
{
    QByteArray data;
    try {
        data = UserFiles::readAll(path);
    } catch (const FileError &e) {
        throw GifError(QStringLiteral("Cannot open %1: %2").arg(path, e.reason()));
    }
    loadFromData(data, progress);
}

void TGifImage::loadFromData(const QByteArray &data, const Progress &progress)
{
    const auto report = [&](Stage stage, int percent, const QString &message = {}) {
        return !progress || progress(stage, percent, message);
    };
    clear();
    report(Stage::Start, 0, QStringLiteral("Loading..."));

    Reader reader{&data};
    int error = 0;
    std::unique_ptr<GifFileType, Closer> gif(DGifOpen(&reader, readBytes, &error));
    if (!gif) {
        report(Stage::End, 100);
        throw GifError(errorText(error));
    }

    m_screen = QSize(gif->SWidth, gif->SHeight);
    // giflib does not tell which signature it read.
    m_version = data.mid(3, 3) == "87a" ? QStringLiteral("87a") : QStringLiteral("89a");
    m_palette = colorTable(gif->SColorMap);
    m_background = gif->SBackGroundColor;

    GifFrame pending;
    QStringList pendingComment;
    bool cancelled = false;
    qint64 held = 0;
    const auto markDamaged = [this](const QString &why) {
        m_damaged = true;
        m_damage = why;
    };

    for (bool done = false; !done;) {
        if (!report(Stage::Running, int(reader.pos * 100 / std::max<qsizetype>(data.size(), 1)))) {
            cancelled = true;
            markDamaged(QStringLiteral("Loading was cancelled"));
            break;
        }
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
            markDamaged(errorText(gif->Error));
            break;
        }
        switch (type) {
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType *block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR) {
                markDamaged(errorText(gif->Error));
                done = true;
                break;
            }
            QByteArray comment;
            bool netscape = false;
            for (bool first = true; block; first = false) {
                const int length = block[0];
                const auto *bytes = reinterpret_cast<const char *>(block + 1);
                if (code == GRAPHICS_EXT_FUNC_CODE && first) {
                    GraphicsControlBlock gcb;
                    if (DGifExtensionToGCB(std::size_t(length), block + 1, &gcb) == GIF_OK) {
                        pending.delayMs = gcb.DelayTime * 10;
                        pending.disposal = gcb.DisposalMode;
                        pending.transparentIndex = gcb.TransparentColor;
                    }
                } else if (code == COMMENT_EXT_FUNC_CODE) {
                    comment.append(bytes, length);
                } else if (code == APPLICATION_EXT_FUNC_CODE && first) {
                    netscape = length == 11 && (std::memcmp(bytes, "NETSCAPE2.0", 11) == 0 ||
                                                std::memcmp(bytes, "ANIMEXTS1.0", 11) == 0);
                } else if (netscape && length >= 3 && block[1] == 1) {
                    m_looping = true;
                    m_repeatCount = block[2] | (block[3] << 8);
                }
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR) {
                    markDamaged(errorText(gif->Error));
                    done = true;
                    break;
                }
            }
            if (code == COMMENT_EXT_FUNC_CODE)
                pendingComment += commentLines(comment);
            break;
        }
        case IMAGE_DESC_RECORD_TYPE: {
            if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
                markDamaged(errorText(gif->Error));
                done = true;
                break;
            }
            const GifImageDesc &desc = gif->Image;
            GifFrame frame = pending;
            pending = GifFrame();
            frame.comment = pendingComment;
            pendingComment.clear();
            frame.topLeft = QPoint(desc.Left, desc.Top);
            frame.interlaced = desc.Interlace;
            const int width = desc.Width;
            const int height = desc.Height;
            if (width <= 0 || height <= 0) {
                // Nothing to show: skip its data.
                int codeSize = 0;
                GifByteType *block = nullptr;
                bool ok = DGifGetCode(gif.get(), &codeSize, &block) == GIF_OK;
                while (ok && block)
                    ok = DGifGetCodeNext(gif.get(), &block) == GIF_OK;
                markDamaged(QStringLiteral("A frame of size zero was skipped"));
                if (!ok)
                    done = true;
                break;
            }
            // Rows are collected as they decode, so the memory held follows
            // the data actually present, never the declared size alone.
            QByteArray pixels;
            std::vector<GifPixelType> line(static_cast<std::size_t>(width));
            int rows = 0;
            bool complete = true;
            for (; rows < height; ++rows) {
                if (held + width > MaxDecodedBytes) {
                    markDamaged(QStringLiteral("The image is too large"));
                    complete = false;
                    break;
                }
                if (DGifGetLine(gif.get(), line.data(), width) == GIF_ERROR) {
                    markDamaged(errorText(gif->Error));
                    complete = false;
                    break;
                }
                pixels.append(reinterpret_cast<const char *>(line.data()), width);
                held += width;
                if ((rows & 63) == 63 &&
                    !report(Stage::Running,
                            int(reader.pos * 100 / std::max<qsizetype>(data.size(), 1)))) {
                    markDamaged(QStringLiteral("Loading was cancelled"));
                    cancelled = true;
                    complete = false;
                    break;
                }
            }
            if (!complete) {
                done = true;
                // A partly decoded plain frame keeps its top rows; an
                // interlaced one has no complete rows to show.
                if (frame.interlaced || rows == 0 || cancelled)
                    break;
            }
            const int shown = complete ? height : rows;
            QImage image(width, shown, QImage::Format_Indexed8);
            if (image.isNull()) {
                markDamaged(QStringLiteral("Out of memory"));
                done = true;
                break;
            }
            const std::vector<int> order =
                frame.interlaced ? interlacedRows(height) : std::vector<int>();
            int maxIndex = 0;
            for (int n = 0; n < shown; ++n) {
                const int y = frame.interlaced ? order[std::size_t(n)] : n;
                const auto *src =
                    reinterpret_cast<const uchar *>(pixels.constData()) + qsizetype(n) * width;
                std::memcpy(image.scanLine(y), src, std::size_t(width));
                maxIndex = std::max<int>(maxIndex, *std::max_element(src, src + width));
            }
            QList<QRgb> table = desc.ColorMap ? colorTable(desc.ColorMap) : m_palette;
            if (table.isEmpty()) {
                // No colour table at all: fall back on a grey ramp.
                for (int i = 0; i < 256; ++i)
                    table.append(qRgb(i, i, i));
            }
            // Codes past the table's end would have no colour; show them black.
            while (table.size() <= maxIndex)
                table.append(qRgb(0, 0, 0));
            image.setColorTable(table);
            frame.image = std::move(image);
            if (frame.transparentIndex >= table.size())
                frame.transparentIndex = -1;
            m_frames.push_back(std::move(frame));
            break;
        }
        case TERMINATE_RECORD_TYPE:
            done = true;
            break;
        default:
            markDamaged(QStringLiteral("Unknown block in the file"));
            done = true;
            break;
        }
    }
    m_comment = pendingComment;
    report(Stage::End, 100);

    if (m_frames.empty() && (cancelled || m_damaged)) {
        const QString why = m_damage;
        clear();
        if (cancelled)
            throw GifCancelled();
        throw GifError(why);
    }
    m_current = m_frames.empty() ? -1 : 0;
    Q_EMIT changed();
}

QByteArray TGifImage::saveToData() const
{
    if (m_frames.empty())
        throw GifError(QStringLiteral("No data to write"));

    QByteArray out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, writeBytes, &error);
    if (!gif)
        throw GifError(errorText(error));
    const auto fail = [&] {
        const int code = gif->Error;
        EGifCloseFile(gif, &error);
        throw GifError(errorText(code));
    };

    bool needs89 = m_version == QLatin1String("89a") || m_looping || !m_comment.isEmpty();
    for (const GifFrame &f : m_frames)
        needs89 =
            needs89 || f.delayMs || f.disposal || f.transparentIndex >= 0 || !f.comment.isEmpty();
    EGifSetGifVersion(gif, needs89);

    const QList<QRgb> global =
        m_palette.isEmpty() ? m_frames.front().image.colorTable() : m_palette;
    ColorMapObject *globalMap = makeMap(global);
    const int put = EGifPutScreenDesc(gif, m_screen.width(), m_screen.height(), 8,
                                      std::clamp(m_background, 0, 255), globalMap);
    GifFreeMapObject(globalMap);
    if (put == GIF_ERROR)
        fail();

    if (m_looping) {
        const GifByteType loop[] = {1, GifByteType(m_repeatCount & 0xff),
                                    GifByteType((m_repeatCount >> 8) & 0xff)};
        if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
            EGifPutExtensionBlock(gif, 3, loop) == GIF_ERROR ||
            EGifPutExtensionTrailer(gif) == GIF_ERROR)
            fail();
    }

    const auto putComment = [&](const QStringList &lines) {
        if (lines.isEmpty())
            return;
        // EGifPutComment stops at a NUL, so those become spaces.
        QByteArray text = lines.join(QLatin1String("\r\n")).toLatin1();
        text.replace('\0', ' ');
        if (EGifPutComment(gif, text.constData()) == GIF_ERROR)
            fail();
    };

    for (const GifFrame &f : m_frames) {
        putComment(f.comment);
        if (needs89 && (f.delayMs || f.disposal || f.transparentIndex >= 0)) {
            GraphicsControlBlock gcb{};
            gcb.DisposalMode = f.disposal & 7;
            gcb.UserInputFlag = false;
            gcb.DelayTime = std::clamp(f.delayMs / 10, 0, 0xffff);
            gcb.TransparentColor = f.transparentIndex < 256 ? f.transparentIndex : -1;
            GifByteType block[4];
            const auto length = EGifGCBToExtension(&gcb, block);
            if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), block) == GIF_ERROR)
                fail();
        }
        const QList<QRgb> table = f.image.colorTable();
        ColorMapObject *local = table == global ? nullptr : makeMap(table);
        const int width = f.image.width();
        const int height = f.image.height();
        const int desc =
            EGifPutImageDesc(gif, f.topLeft.x(), f.topLeft.y(), width, height, f.interlaced, local);
        GifFreeMapObject(local);
        if (desc == GIF_ERROR)
            fail();
        const std::vector<int> order = f.interlaced ? interlacedRows(height) : std::vector<int>();
        std::vector<GifPixelType> line(static_cast<std::size_t>(width));
        for (int n = 0; n < height; ++n) {
            const int y = f.interlaced ? order[std::size_t(n)] : n;
            std::memcpy(line.data(), f.image.constScanLine(y), std::size_t(width));
            if (EGifPutLine(gif, line.data(), width) == GIF_ERROR)
                fail();
        }
    }
    putComment(m_comment);
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        throw GifError(errorText(error));
    return out;
}

void TGifImage::saveToFile(const QString &path) const
{
    const QByteArray data = saveToData();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw GifError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

void TGifImage::clear()
{
    m_frames.clear();
    m_palette.clear();
    m_screen = QSize();
    m_version = QStringLiteral("87a");
    m_background = 0;
    m_looping = false;
    m_repeatCount = 0;
    m_comment.clear();
    m_current = -1;
    m_damaged = false;
    m_damage.clear();
    Q_EMIT changed();
}

void TGifImage::setCurrentIndex(int index)
{
    index = std::clamp(index, -1, count() - 1);
    if (index == m_current)
        return;
    m_current = index;
    Q_EMIT changed();
}

QColor TGifImage::backgroundColor() const
{
    if (m_background >= 0 && m_background < m_palette.size())
        return QColor(m_palette[m_background]);
    return QColor(Qt::black);
}

void TGifImage::setBackgroundColor(const QColor &color)
{
    const int index = nearestIndex(m_palette, color);
    if (index < 0)
        return;
    m_background = index;
    Q_EMIT changed();
}

void TGifImage::setLooping(bool looping)
{
    m_looping = looping;
    Q_EMIT changed();
}

void TGifImage::setRepeatCount(int count)
{
    m_repeatCount = std::clamp(count, 0, 0xffff);
    Q_EMIT changed();
}

void TGifImage::setComment(const QStringList &lines)
{
    m_comment = lines;
    Q_EMIT changed();
}

void TGifImage::setFrameTopLeft(const QPoint &p)
{
    if (m_current < 0)
        return;
    GifFrame &f = m_frames[std::size_t(m_current)];
    f.topLeft = QPoint(std::clamp(p.x(), 0, 32767), std::clamp(p.y(), 0, 32767));
    grow(f);
    Q_EMIT changed();
}

void TGifImage::setFrameDelay(int ms)
{
    if (m_current < 0)
        return;
    m_frames[std::size_t(m_current)].delayMs = std::clamp(ms, 0, 655350);
    Q_EMIT changed();
}

void TGifImage::setFrameDisposal(int method)
{
    if (m_current < 0)
        return;
    m_frames[std::size_t(m_current)].disposal = std::clamp(method, 0, 7);
    Q_EMIT changed();
}

void TGifImage::setFrameTransparentColor(const QColor &color)
{
    if (m_current < 0)
        return;
    GifFrame &f = m_frames[std::size_t(m_current)];
    f.transparentIndex = color.isValid() ? nearestIndex(f.image.colorTable(), color) : -1;
    Q_EMIT changed();
}

void TGifImage::setFrameComment(const QStringList &lines)
{
    if (m_current < 0)
        return;
    m_frames[std::size_t(m_current)].comment = lines;
    Q_EMIT changed();
}

void TGifImage::grow(const GifFrame &frame)
{
    m_screen =
        m_screen.expandedTo(QSize(std::min(frame.topLeft.x() + frame.image.width(), 0xffff),
                                  std::min(frame.topLeft.y() + frame.image.height(), 0xffff)));
}

void TGifImage::addFrame(const QImage &picture, GifColorReduction method)
{
    GifFrame frame;
    frame.image = reduceColors(picture, method, &frame.transparentIndex);
    addFrame(frame);
}

void TGifImage::addFrame(const GifFrame &frame)
{
    if (frame.image.isNull())
        return;
    GifFrame copy = frame;
    if (copy.image.format() != QImage::Format_Indexed8)
        copy.image = copy.image.convertToFormat(QImage::Format_Indexed8);
    if (m_frames.empty() && m_palette.isEmpty())
        m_palette = copy.image.colorTable();
    grow(copy);
    m_frames.push_back(std::move(copy));
    m_version = m_frames.size() == 1 ? QStringLiteral("87a") : QStringLiteral("89a");
    m_current = count() - 1;
    Q_EMIT changed();
}

void TGifImage::deleteFrame(int index)
{
    if (index < 0 || index >= count())
        return;
    m_frames.erase(m_frames.begin() + index);
    m_current = std::min(m_current, count() - 1);
    Q_EMIT changed();
}

void TGifImage::moveFrame(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count())
        return;
    GifFrame moved = std::move(m_frames[std::size_t(from)]);
    m_frames.erase(m_frames.begin() + from);
    m_frames.insert(m_frames.begin() + to, std::move(moved));
    m_current = to;
    Q_EMIT changed();
}

void TGifImage::grayscale()
{
    if (m_frames.empty())
        throw GifError(QStringLiteral("There are no frames to convert"));
    const auto grey = [](QList<QRgb> table) {
        for (QRgb &c : table) {
            const int g = qGray(c);
            c = qRgb(g, g, g);
        }
        return table;
    };
    m_palette = grey(m_palette);
    for (GifFrame &f : m_frames)
        f.image.setColorTable(grey(f.image.colorTable()));
    Q_EMIT changed();
}

QImage TGifImage::frameImage(int index) const
{
    const GifFrame &f = frame(index);
    QList<QRgb> table = f.image.colorTable();
    if (f.transparentIndex >= 0 && f.transparentIndex < table.size())
        table[f.transparentIndex] = qRgba(0, 0, 0, 0);
    QImage image = f.image;
    image.setColorTable(table);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

GifCanvas::GifCanvas(const TGifImage &image) : m_image(image)
{
    // The logical screen as declared, unless it is absurdly larger than
    // the frames, which bound it then.
    int right = 1;
    int bottom = 1;
    for (int i = 0; i < image.count(); ++i) {
        const GifFrame &f = image.frame(i);
        right = std::max(right, f.topLeft.x() + f.image.width());
        bottom = std::max(bottom, f.topLeft.y() + f.image.height());
    }
    QSize size(std::max(1, image.screenWidth()), std::max(1, image.screenHeight()));
    if (qint64(size.width()) * size.height() > qint64(2048) * 2048)
        size = size.boundedTo(QSize(right, bottom));
    m_canvas = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_canvas.fill(Qt::transparent);
}

QImage GifCanvas::show(int index)
{
    if (index < 0 || index >= m_image.count())
        return m_canvas;
    if (index != m_shown + 1) {
        m_canvas.fill(Qt::transparent);
        m_shown = -1;
    }
    while (m_shown < index)
        draw(m_shown + 1);
    return m_canvas;
}

void GifCanvas::draw(int index)
{
    if (m_shown >= 0) {
        const GifFrame &previous = m_image.frame(m_shown);
        const QRect area(previous.topLeft, previous.image.size());
        if (previous.disposal == 2) {
            QPainter p(&m_canvas);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(area, Qt::transparent);
        } else if (previous.disposal == 3 && !m_saved.isNull()) {
            QPainter p(&m_canvas);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(area.topLeft(), m_saved);
        }
    }
    const GifFrame &f = m_image.frame(index);
    if (f.disposal == 3)
        m_saved = m_canvas.copy(QRect(f.topLeft, f.image.size()));
    QPainter p(&m_canvas);
    p.drawImage(f.topLeft, m_image.frameImage(index));
    m_shown = index;
}
