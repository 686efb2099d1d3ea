#include "media_fixtures.h"
#include "tools/media/avi_clip.h"
#include "tools/media/avi_playback.h"
#include "tools/media/riff_reader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace media_test;

namespace {

class GreyClip : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        QString error;
        s_clip = new QString(makeGreyClip(s_dir->path(), &error));
        s_error = new QString(error);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        delete s_clip;
        delete s_error;
    }
    void SetUp() override { ASSERT_TRUE(s_error->isEmpty()) << s_error->toStdString(); }

    static QByteArray clipBytes()
    {
        QFile f(*s_clip);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = s_dir->path() + '/' + name;
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }

    static inline QTemporaryDir *s_dir = nullptr;
    static inline QString *s_clip = nullptr;
    static inline QString *s_error = nullptr;
};

// Returns the lines of the report section that starts with heading.
QStringList section(const QStringList &report, const QString &heading)
{
    const qsizetype at = report.indexOf(heading);
    if (at < 0)
        return {};
    QStringList lines;
    for (qsizetype i = at + 2; i < report.size() && !report[i].isEmpty(); ++i)
        lines << report[i];
    return lines;
}

TEST_F(GreyClip, ReportListsTheHeadersOfFileAndStreams)
{
    const QStringList report = Avi::report(*s_clip);
    ASSERT_GE(report.size(), 2);
    EXPECT_EQ(report[0], "File information");
    EXPECT_EQ(report[1], "================");
    const QStringList file = report.mid(2, 12);
    for (const char *line : {"dwCaps 1", "dwStreams 2", "dwWidth 32", "dwHeight 24",
                             "dwScale 100000", "dwRate 1000000", "dwLength 20", "dwEditCount 0"})
        EXPECT_TRUE(file.contains(QLatin1String(line))) << line;
    EXPECT_EQ(file.last(), "AVI file");

    const QStringList video = section(report, "Video Stream");
    ASSERT_EQ(video.size(), 18) << report.join('\n').toStdString();
    EXPECT_EQ(video[0], "fccType 1935960438"); // "vids" as a 32-bit number
    for (const char *line :
         {"dwScale 1", "dwRate 10", "dwStart 0", "dwLength 20", "Frame : (0, 0)-(32, 24)"})
        EXPECT_TRUE(video.contains(QLatin1String(line))) << line;
    EXPECT_EQ(video.last(), "Greys");

    const QStringList audio = section(report, "Audio Stream");
    // The audio stream has no name: its section ends at the empty name line.
    ASSERT_EQ(audio.size(), 17) << report.join('\n').toStdString();
    EXPECT_EQ(audio[0], "fccType 1935963489"); // "auds"
    EXPECT_TRUE(audio.contains("dwSampleSize 2"));
    EXPECT_TRUE(audio.contains("dwRate 22050"));
    EXPECT_TRUE(audio.contains("dwLength 44100")); // two seconds of samples
    // Report order: the video section comes before the audio section.
    EXPECT_LT(report.indexOf("Video Stream"), report.indexOf("Audio Stream"));
}

TEST_F(GreyClip, DamagedFilesAreReportedNotRead)
{
    const QByteArray clip = clipBytes();
    ASSERT_GT(clip.size(), 2000);
    const qsizetype hdrl = clip.indexOf("hdrl");
    const qsizetype strh = clip.indexOf("strh");
    ASSERT_GT(strh, hdrl);
    QByteArray wave = clip;
    wave.replace(8, 4, "WAVE");
    QByteArray hugeList = clip;
    hugeList[hdrl - 4 + 3] = char(0x7f); // the header list claims 2 GB
    QByteArray noMain = clip;
    noMain.replace(clip.indexOf("avih"), 4, "xxxx");
    QByteArray shortStream = clip;
    shortStream.replace(strh + 4, 4, QByteArray("\x10\x00\x00\x00", 4));

    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *says;
    } cases[] = {
        {"empty", {}, "The file is empty"},
        {"tiny", "RIFF", "too short"},
        {"text", "<html>not a clip</html>", "does not start with \"RIFF\""},
        {"wave", wave, "RIFF \"WAVE\" file"},
        {"cut in the header list", clip.left(strh + 20), "truncated"},
        {"huge header list", hugeList, "claims"},
        {"no main header", noMain, "main AVI header is missing"},
        {"short stream header", shortStream, "stream header is cut short"},
    };
    for (const auto &c : cases) {
        const QString path = write(QStringLiteral("damaged.avi"), c.bytes);
        const QStringList report = Avi::report(path);
        ASSERT_EQ(report.size(), 3) << c.name << ": " << report.join('|').toStdString();
        EXPECT_EQ(report[0], "File information") << c.name;
        EXPECT_TRUE(report[2].contains(QLatin1String(c.says)))
            << c.name << ": " << report[2].toStdString();
        // The decoder refuses them too, with a reason.
        Avi::Clip decoder;
        if (!decoder.open(path)) {
            EXPECT_FALSE(decoder.error().isEmpty()) << c.name;
        }
    }

    // Cut after the headers: the headers are reported, and the cut is named.
    const QString cut = write(QStringLiteral("cut.avi"), clip.left(clip.size() / 2));
    const QStringList report = Avi::report(cut);
    EXPECT_TRUE(report.contains("dwLength 20"));
    EXPECT_TRUE(report.last().startsWith("The file is truncated")) << report.last().toStdString();
    EXPECT_EQ(Avi::report(s_dir->path() + "/missing.avi").value(2).left(21),
              "Cannot open the file:");
}

// The decoder would wait in its open of a pipe and read a device for ever;
// the player's Load refuses both at once, like a folder, and so does the
// header report it shows.
TEST(AviFiles, PipesDevicesAndFoldersAreRefusedAtOnce)
{
    const FilesNotToRead files(QStringLiteral("pipe.avi"));
    ASSERT_TRUE(files.made());
    for (const auto &c : files.cases()) {
        SCOPED_TRACE(c.path.toStdString());
        Avi::Clip clip;
        EXPECT_FALSE(clip.open(c.path));
        EXPECT_TRUE(clip.error().contains(QLatin1String(c.says))) << clip.error().toStdString();
        Avi::AudioTrack sound;
        EXPECT_FALSE(sound.open(c.path));
        EXPECT_TRUE(sound.error().contains(QLatin1String(c.says))) << sound.error().toStdString();
        const QStringList report = Avi::report(c.path);
        EXPECT_TRUE(report.value(2).contains(QLatin1String(c.says)))
            << report.join('|').toStdString();
    }
}

TEST_F(GreyClip, DecodesEveryFrameInOrderAndAfterJumps)
{
    Avi::Clip clip;
    ASSERT_TRUE(clip.open(*s_clip)) << clip.error().toStdString();
    EXPECT_EQ(clip.frameCount(), ClipFrames);
    EXPECT_EQ(clip.periodMs(), 100);
    EXPECT_EQ(clip.width(), ClipWidth);
    EXPECT_EQ(clip.height(), ClipHeight);
    EXPECT_EQ(clip.startFrame(), 0);
    EXPECT_TRUE(clip.hasAudio());

    std::vector<int> order;
    for (int i = 0; i < ClipFrames; ++i)
        order.push_back(i);
    // Backwards, across key frames, repeated, and beyond both ends.
    for (int i : {15, 3, 19, 0, 7, 7, 6, 13, 2, -5, 99})
        order.push_back(i);
    for (const int n : order) {
        const Avi::VideoFrame f = clip.frame(n);
        ASSERT_FALSE(f.isNull()) << n;
        ASSERT_EQ(f.width, ClipWidth);
        const int expected = greyOf(std::clamp(n, 0, ClipFrames - 1));
        const int green = int((f.pixel(ClipWidth / 2, ClipHeight / 2) >> 8) & 0xff);
        EXPECT_NEAR(green, expected, 6) << "frame " << n;
    }
}

// Full-range MJPEG and limited-range MPEG-4 clips opened one after the other
// in one player: each is converted with the range its own stream declares.
TEST_F(GreyClip, EachClipKeepsItsOwnColourRange)
{
    const struct
    {
        const char *name;
        QStringList encoding;
    } clips[] = {
        {"full.avi", {"-c:v", "mjpeg", "-pix_fmt", "yuvj420p", "-q:v", "2"}},
        {"limited.avi", {"-c:v", "mpeg4", "-pix_fmt", "yuv420p", "-q:v", "2"}},
        {"raw.avi", {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}},
    };
    QStringList paths;
    for (const auto &c : clips) {
        QString error;
        paths << makeBlackWhiteClip(s_dir->path(), QLatin1String(c.name), c.encoding, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
    Avi::Clip clip;
    for (int i : {0, 1, 0, 2, 1, 0, 1}) {
        ASSERT_TRUE(clip.open(paths[i])) << clip.error().toStdString();
        for (const auto &[frame, level] : {std::pair{0, 0}, std::pair{1, 255}}) {
            const Avi::VideoFrame f = clip.frame(frame);
            ASSERT_FALSE(f.isNull());
            const std::uint32_t p = f.pixel(ClipWidth / 2, ClipHeight / 2);
            for (int shift : {16, 8, 0})
                EXPECT_NEAR(int((p >> shift) & 0xff), level, 3)
                    << clips[i].name << " frame " << frame << " channel shift " << shift;
        }
    }
}

TEST_F(GreyClip, FilesWithoutAPlayableVideoStreamAreRefused)
{
    const QString wav = s_dir->path() + "/sound.wav";
    ASSERT_TRUE(writeSound(wav, 8000, 1, tone(8000, 1, 0.2, 440, 0.5)));
    Avi::Clip clip;
    EXPECT_FALSE(clip.open(wav));
    EXPECT_EQ(clip.error(), "The file has no video stream");
    EXPECT_FALSE(clip.isOpen());
    EXPECT_TRUE(clip.frame(0).isNull());
    EXPECT_FALSE(clip.open(s_dir->path() + "/missing.avi"));
    EXPECT_TRUE(clip.error().startsWith("Cannot open the file")) << clip.error().toStdString();
}

TEST_F(GreyClip, SoundStartsAtTheSampleOfTheFrame)
{
    Avi::AudioTrack track;
    ASSERT_TRUE(track.open(*s_clip)) << track.error().toStdString();
    ASSERT_EQ(track.sampleRate(), ClipAudioRate);
    ASSERT_EQ(track.channels(), 1);
    const auto range = [&track](int from, int toFrame) {
        const std::int64_t first = Avi::sampleForFrame(from, 1, ClipRate, ClipAudioRate);
        const std::int64_t end = Avi::sampleForFrame(toFrame + 1, 1, ClipRate, ClipAudioRate);
        track.setRange(first, end);
        std::vector<std::int16_t> pcm(std::size_t(end - first) + 4096);
        const auto bytes =
            track.read(reinterpret_cast<char *>(pcm.data()), std::int64_t(pcm.size()) * 2);
        pcm.resize(std::size_t(bytes / 2));
        std::vector<float> f(pcm.begin(), pcm.end());
        for (float &v : f)
            v /= 32768.0f;
        return f;
    };
    // The tone starts at 1 s, which is frame 10.
    const std::vector<float> quiet = range(2, 5);
    EXPECT_EQ(quiet.size(), 4u * ClipAudioRate / ClipRate);
    EXPECT_LT(rms(quiet), 0.001);
    const std::vector<float> loud = range(12, 15);
    EXPECT_EQ(loud.size(), 4u * ClipAudioRate / ClipRate);
    EXPECT_GT(rms(loud, 0, 100), 0.3);
    // Frames 8 to 11: two frames of silence, then the tone.
    const std::vector<float> edge = range(8, 11);
    const std::size_t change = 2 * ClipAudioRate / ClipRate;
    EXPECT_LT(rms(edge, 0, change - 50), 0.001);
    EXPECT_GT(rms(edge, change + 50, change + 300), 0.3);
    // Restarting the same range gives the same samples again.
    EXPECT_EQ(range(8, 11), edge);
}

TEST(FramePeriod, ScaleTimesThousandOverRateWithoutOverflow)
{
    EXPECT_EQ(Avi::framePeriodMs(1, 10), 100);
    EXPECT_EQ(Avi::framePeriodMs(1001, 30000), 33);
    EXPECT_EQ(Avi::framePeriodMs(4000000, 100000000), 40); // overflows 32 bits
    EXPECT_EQ(Avi::framePeriodMs(1, 0), 1);
    EXPECT_EQ(Avi::framePeriodMs(1, 5000), 1);
    EXPECT_EQ(Avi::sampleForFrame(25, 1001, 30000, 48000), 40040);
}

struct SequenceCase
{
    const char *name;
    int count, start, stop, repetitions, ticks;
    std::vector<int> frames; // the current frame after each tick; -1: finished
    int restarts;
};

class Sequence : public ::testing::TestWithParam<SequenceCase>
{
};

TEST_P(Sequence, FramesFollowTheRangeAndRepetitions)
{
    const SequenceCase &c = GetParam();
    Avi::FrameSequencer s;
    s.setFrameCount(c.count);
    s.start(c.start, c.stop, c.repetitions);
    std::vector<int> seen;
    int restarts = 0;
    for (int i = 0; i < c.ticks && s.active(); ++i) {
        const auto t = s.tick();
        restarts += t == Avi::FrameSequencer::Tick::Restarted;
        seen.push_back(t == Avi::FrameSequencer::Tick::Finished ? -1 : s.current());
    }
    EXPECT_EQ(seen, c.frames);
    EXPECT_EQ(restarts, c.restarts);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Sequence,
    ::testing::Values(SequenceCase{"once", 5, 1, 3, 1, 10, {2, 3, -1}, 0},
                      SequenceCase{"twice", 5, 1, 3, 2, 10, {2, 3, 1, 2, 3, -1}, 1},
                      SequenceCase{"endless", 3, 0, 2, 0, 8, {1, 2, 0, 1, 2, 0, 1, 2}, 2},
                      SequenceCase{"clamped range", 4, -3, 99, 1, 10, {1, 2, 3, -1}, 0},
                      SequenceCase{"one frame", 4, 2, 2, 3, 10, {2, 2, -1}, 2},
                      SequenceCase{"start after stop", 6, 4, 1, 2, 10, {4, -1}, 1}),
    [](const auto &info) {
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST(FrameSequencer, SeekClampsToTheClip)
{
    Avi::FrameSequencer s;
    s.setFrameCount(20);
    for (auto [asked, shown] : {std::pair{25, 19}, {-3, 0}, {7, 7}}) {
        s.setCurrent(asked);
        EXPECT_EQ(s.current(), shown) << asked;
    }
    Avi::FrameSequencer empty;
    empty.start(0, 5, 0);
    EXPECT_FALSE(empty.active());
}

TEST(FrameLayout, StretchCentreOrCorner)
{
    const struct
    {
        QSize control, frame;
        bool stretch, center;
        QRect expected;
    } cases[] = {
        {{100, 80}, {40, 30}, false, true, {30, 25, 40, 30}},
        {{101, 81}, {40, 30}, false, true, {30, 25, 40, 30}},
        {{100, 80}, {40, 30}, false, false, {0, 0, 40, 30}},
        {{100, 80}, {40, 30}, true, true, {0, 0, 100, 80}},
        {{100, 80}, {40, 30}, true, false, {0, 0, 100, 80}},
        {{20, 10}, {40, 30}, false, true, {-10, -10, 40, 30}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Avi::frameLayout(c.control, c.frame, c.stretch, c.center), c.expected);
}

TEST(ColourKey, BottomLeftColourBecomesTransparent)
{
    // 3 x 2, rows top first: the bottom-left pixel is black.
    std::vector<std::uint32_t> px{0xff000000, 0xffffffff, 0xff000001,
                                  0xff000000, 0xffff0000, 0x80000000};
    EXPECT_EQ(Avi::keyOutBottomLeft(px, 3, 2), 0u);
    EXPECT_EQ(px, (std::vector<std::uint32_t>{0, 0xffffffff, 0xff000001, 0, 0xffff0000, 0}));
    std::vector<std::uint32_t> red{0xffff0000, 0xff00ff00, 0xffff0000, 0xffff0000};
    EXPECT_EQ(Avi::keyOutBottomLeft(red, 2, 2), 0xff0000u);
    EXPECT_EQ(red, (std::vector<std::uint32_t>{0, 0xff00ff00, 0, 0}));
    std::vector<std::uint32_t> none;
    EXPECT_EQ(Avi::keyOutBottomLeft(none, 0, 0), 0u);
}

} // namespace
