#pragma once

// Test clips and sounds, made by the ffmpeg command-line tool and libsndfile
// in a temporary folder. A missing ffmpeg fails the test that needs it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <vector>

namespace media_test {

constexpr int ClipFrames = 20;
constexpr int ClipWidth = 32;
constexpr int ClipHeight = 24;
constexpr int ClipRate = 10; // frames a second
constexpr int ClipAudioRate = 22050;

// Frame i of the grey clip is a flat grey of this level.
inline int greyOf(int frame)
{
    return 10 + frame * 12;
}

// Runs ffmpeg; returns its error output when it fails, empty when it worked.
inline QString runFfmpeg(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-nostdin", "-y"} + args);
    if (!p.waitForStarted(10000))
        return QStringLiteral("ffmpeg cannot be started: ") + p.errorString();
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("ffmpeg failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return {};
}

// A 2 s clip: 20 grey frames at 10 frames a second (MPEG-4 with a key frame
// every 4 frames) and 22050 Hz mono PCM that is silent for the first second
// and a 1 kHz tone after it. The video stream is named "Greys".
inline QString makeGreyClip(const QString &dir, QString *error)
{
    QByteArray raw;
    for (int i = 0; i < ClipFrames; ++i)
        raw += QByteArray(ClipWidth * ClipHeight * 3, char(greyOf(i)));
    const QString rawPath = dir + QStringLiteral("/greys.rgb");
    QFile f(rawPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(raw) != raw.size()) {
        *error = QStringLiteral("cannot write ") + rawPath;
        return {};
    }
    f.close();
    const QString out = dir + QStringLiteral("/greys.avi");
    *error = runFfmpeg(
        {"-f",
         "rawvideo",
         "-pix_fmt",
         "rgb24",
         "-s",
         QStringLiteral("%1x%2").arg(ClipWidth).arg(ClipHeight),
         "-r",
         QString::number(ClipRate),
         "-i",
         rawPath,
         "-f",
         "lavfi",
         "-i",
         QStringLiteral("aevalsrc=exprs=if(gte(t\\,1)\\,0.5*sin(2*PI*1000*t)\\,0):s=%1:d=2")
             .arg(ClipAudioRate),
         "-c:v",
         "mpeg4",
         "-g",
         "4",
         "-q:v",
         "2",
         "-pix_fmt",
         "yuv420p",
         "-c:a",
         "pcm_s16le",
         "-metadata:s:v:0",
         "title=Greys",
         out});
    return error->isEmpty() ? out : QString();
}

// A clip of one uncompressed 16x12 frame, repeated: black with a white 4x4
// square at (6, 4) and a red pixel at the top-left corner. No sound.
inline QString makeKeyClip(const QString &dir, QString *error)
{
    QByteArray raw;
    for (int frame = 0; frame < 3; ++frame) {
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 16; ++x) {
                const bool white = x >= 6 && x < 10 && y >= 4 && y < 8;
                const bool red = x == 0 && y == 0;
                raw += char(white || red ? 255 : 0);
                raw += char(white ? 255 : 0);
                raw += char(white ? 255 : 0);
            }
        }
    }
    const QString rawPath = dir + QStringLiteral("/key.rgb");
    QFile f(rawPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(raw) != raw.size()) {
        *error = QStringLiteral("cannot write ") + rawPath;
        return {};
    }
    f.close();
    const QString out = dir + QStringLiteral("/key.avi");
    *error = runFfmpeg({"-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "16x12", "-r", "10", "-i",
                        rawPath, "-c:v", "rawvideo", "-pix_fmt", "bgr24", out});
    return error->isEmpty() ? out : QString();
}

// A clip of two 32x24 frames, black then white, encoded with the given
// ffmpeg output options (codec, pixel format) into dir/name.
inline QString makeBlackWhiteClip(const QString &dir, const QString &name,
                                  const QStringList &encoding, QString *error)
{
    QByteArray raw(ClipWidth * ClipHeight * 3, char(0));
    raw += QByteArray(ClipWidth * ClipHeight * 3, char(255));
    const QString rawPath = dir + QStringLiteral("/blackwhite.rgb");
    QFile f(rawPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(raw) != raw.size()) {
        *error = QStringLiteral("cannot write ") + rawPath;
        return {};
    }
    f.close();
    const QString out = dir + QLatin1Char('/') + name;
    *error = runFfmpeg(QStringList{"-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
                                   QStringLiteral("%1x%2").arg(ClipWidth).arg(ClipHeight), "-r",
                                   "10", "-i", rawPath} +
                       encoding + QStringList{out});
    return error->isEmpty() ? out : QString();
}

// Writes samples (interleaved, -1 ... 1) as a wave file of the given subtype.
inline bool writeSound(const QString &path, int rate, int channels,
                       const std::vector<float> &samples, int subtype = SF_FORMAT_PCM_16)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | subtype;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    const sf_count_t frames = sf_count_t(samples.size()) / channels;
    const bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && ok;
}

inline std::vector<float> tone(int rate, int channels, double seconds, double hz, double level)
{
    std::vector<float> samples;
    const auto frames = int(rate * seconds);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back(float(level * std::sin(2 * M_PI * hz * i / rate)));
    return samples;
}

struct SoundInfo
{
    bool ok = false;
    int rate = 0;
    int channels = 0;
    int subtype = 0;
    sf_count_t frames = 0;
    std::vector<float> samples;
};

inline SoundInfo readSound(const QString &path)
{
    SoundInfo r;
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return r;
    r.ok = true;
    r.rate = info.samplerate;
    r.channels = info.channels;
    r.subtype = info.format & SF_FORMAT_SUBMASK;
    r.frames = info.frames;
    r.samples.resize(std::size_t(info.frames * info.channels));
    sf_readf_float(file, r.samples.data(), info.frames);
    sf_close(file);
    return r;
}

inline double rms(const std::vector<float> &samples, std::size_t from = 0,
                  std::size_t to = std::size_t(-1))
{
    to = std::min(to, samples.size());
    if (to <= from)
        return 0;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(to - from));
}

// A pipe, a device and a folder, which a reader must refuse at once: opening
// the first would wait for a writer, reading the second never ends. While
// one of these lives an alarm ends the test that waits after all.
class FilesNotToRead
{
public:
    struct Case
    {
        QString path;
        const char *says; // what the refusal holds
    };

    explicit FilesNotToRead(const QString &pipeName)
        : m_pipe(m_dir.path() + QLatin1Char('/') + pipeName),
          m_made(::mkfifo(QFile::encodeName(m_pipe).constData(), 0600) == 0)
    {
        ::alarm(20);
    }
    ~FilesNotToRead() { ::alarm(0); }
    FilesNotToRead(const FilesNotToRead &) = delete;
    FilesNotToRead &operator=(const FilesNotToRead &) = delete;

    bool made() const { return m_made; }
    std::vector<Case> cases() const
    {
        return {{m_pipe, "not a regular file"},
                {QStringLiteral("/dev/zero"), "not a regular file"},
                {m_dir.path(), "folder"}};
    }

private:
    QTemporaryDir m_dir;
    QString m_pipe;
    bool m_made;
};

} // namespace media_test
