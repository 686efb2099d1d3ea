#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

// How a true-colour picture is brought down to at most 256 colours when it
// becomes a GIF frame.
enum class GifColorReduction
{
    FrequencyOfUse, // the most used colours (all of them when there are 256 or fewer)
    Quantizing,     // variance cut and k-means over the picture's own colours
    Truncate784,    // fixed 7 x 8 x 4 levels
    Truncate666,    // fixed 6 x 6 x 6 levels (the web-safe cube)
    Tripel,         // fixed 8 x 8 x 4 levels: 3, 3 and 2 bits of red, green and blue
};

// Failures of loading or saving; the message is fit to show the user.
class GifError : public std::runtime_error
{
public:
    explicit GifError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A load the user cancelled before any frame was decoded.
class GifCancelled : public GifError
{
public:
    GifCancelled() : GifError(QStringLiteral("Operation Cancelled")) {}
};

struct GifFrame
{
    QImage image; // Format_Indexed8; its colour table is the frame's palette
    QPoint topLeft;
    int delayMs = 0;
    int disposal = 0; // as stored, 0...7
    int transparentIndex = -1;
    QStringList comment;
    bool interlaced = false;

    std::optional<QColor> transparentColor() const;
};

// An animated (or still) GIF in memory: the logical screen, the frames and the
// animation's own properties. Decoding and encoding go through giflib; every
// setter emits changed().
class TGifImage : public QObject
{
    Q_OBJECT
public:
    enum class Stage
    {
        Start,
        Running,
        End
    };
    // Return false to abort. Frames decoded so far stay; the image is damaged.
    using Progress = std::function<bool(Stage stage, int percent, const QString &message)>;

    // Decoding stops once this many pixel bytes are held, whatever the file declares.
    static constexpr qint64 MaxDecodedBytes = qint64(512) << 20;

    explicit TGifImage(QObject *parent = nullptr);

    void loadFromFile(const QString &path, const Progress &progress = {});
    void loadFromData(const QByteArray &data, const Progress &progress = {});
    // Saving an empty image throws. saveToFile replaces the file atomically.
    void saveToFile(const QString &path) const;
    QByteArray saveToData() const;
    void clear();

    bool isEmpty() const { return m_frames.empty(); }
    bool isDamaged() const { return m_damaged; }
    // Why the image is damaged, for the status line.
    QString damage() const { return m_damage; }
    int count() const { return int(m_frames.size()); }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);

    int screenWidth() const { return m_screen.width(); }
    int screenHeight() const { return m_screen.height(); }
    QString version() const { return m_version; }
    // The global colour table; empty when the file has none.
    const QList<QRgb> &palette() const { return m_palette; }
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &color);
    bool looping() const { return m_looping; }
    void setLooping(bool looping);
    int repeatCount() const { return m_repeatCount; }
    void setRepeatCount(int count);
    QStringList comment() const { return m_comment; }
    void setComment(const QStringList &lines);

    const GifFrame &frame(int index) const { return m_frames.at(std::size_t(index)); }
    // Setters on the current frame; they do nothing when there is none.
    void setFrameTopLeft(const QPoint &p);
    void setFrameDelay(int ms);
    void setFrameDisposal(int method);
    // An invalid colour removes the transparency; a valid one picks the
    // frame's nearest palette entry.
    void setFrameTransparentColor(const QColor &color);
    void setFrameComment(const QStringList &lines);

    // Appends a picture converted with the method and makes it current.
    void addFrame(const QImage &picture, GifColorReduction method);
    // Appends an already indexed frame as it is (used by copy and paste).
    void addFrame(const GifFrame &frame);
    void deleteFrame(int index);
    void moveFrame(int from, int to);
    void grayscale();

    // The frame as an image of its own size, transparent pixels clear.
    QImage frameImage(int index) const;

Q_SIGNALS:
    void changed();

private:
    void grow(const GifFrame &frame);

    std::vector<GifFrame> m_frames;
    QList<QRgb> m_palette;
    QSize m_screen;
    QString m_version = QStringLiteral("87a");
    int m_background = 0;
    bool m_looping = false;
    int m_repeatCount = 0;
    QStringList m_comment;
    int m_current = -1;
    bool m_damaged = false;
    QString m_damage;
};

// Brings any picture down to an indexed image of at most 256 colours. Pixels
// with alpha below 128 get an entry of their own, returned in transparentIndex.
QImage reduceColors(const QImage &picture, GifColorReduction method, int *transparentIndex);

// Composes the frames on the logical screen as a player shows them, honouring
// each frame's disposal method.
class GifCanvas
{
public:
    explicit GifCanvas(const TGifImage &image);
    // The screen after frame index; stepping one ahead is cheap, any other
    // jump recomposes from the first frame.
    QImage show(int index);
    QSize size() const { return m_canvas.size(); }

private:
    void draw(int index);

    const TGifImage &m_image;
    QImage m_canvas;
    QImage m_saved;
    int m_shown = -1;
};
