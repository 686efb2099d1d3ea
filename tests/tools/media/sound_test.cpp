#include "media_fixtures.h"
#include "tools/media/sound_file.h"
#include "tools/media/sound_renderer.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace media_test;

namespace {

// A constant level on both channels, long enough for any render below.
Sound::MemorySource constant(float left, float right, int rate = 44100, int frames = 4410)
{
    std::vector<float> s;
    for (int i = 0; i < frames; ++i) {
        s.push_back(left);
        s.push_back(right);
    }
    return Sound::MemorySource({rate, 2, 16, 0}, s);
}

std::vector<std::int16_t> render(Sound::Renderer &r, std::int64_t frames)
{
    std::vector<std::int16_t> out(std::size_t(frames) * 2);
    out.resize(std::size_t(r.render(out.data(), frames)) * 2);
    return out;
}

int crossings(const std::vector<std::int16_t> &stereo)
{
    int n = 0;
    for (std::size_t i = 2; i < stereo.size(); i += 2)
        n += (stereo[i - 2] < 0) != (stereo[i] < 0);
    return n;
}

TEST(Renderer, PanAndVolumeSetTheChannelLevels)
{
    const struct
    {
        int pan, volume;
        double left, right; // output level of a full-scale input
    } cases[] = {
        {0, 0, 1.0, 1.0},       {-4000, 0, 1.0, 0.01},        {4000, 0, 0.01, 1.0},
        {-600, 0, 1.0, 0.501},  {2000, 0, 0.1, 1.0},          {0, -2000, 0.1, 0.1},
        {0, -4000, 0.01, 0.01}, {-2000, -600, 0.501, 0.0501},
    };
    for (const auto &c : cases) {
        Sound::MemorySource source = constant(1.0f, 1.0f);
        Sound::Renderer r(source, 44100);
        r.setPan(c.pan);
        r.setVolume(c.volume);
        const auto out = render(r, 100);
        ASSERT_EQ(out.size(), 200u);
        EXPECT_NEAR(out[100] / 32767.0, c.left, 0.002) << c.pan << " " << c.volume;
        EXPECT_NEAR(out[101] / 32767.0, c.right, 0.002) << c.pan << " " << c.volume;
    }
    // A mono source is heard on both sides before the pan applies.
    Sound::MemorySource mono({8000, 1, 8, 0}, std::vector<float>(100, 0.5f));
    Sound::Renderer r(mono, 8000);
    r.setPan(-2000);
    const auto out = render(r, 10);
    EXPECT_NEAR(out[0] / 32767.0, 0.5, 0.001);
    EXPECT_NEAR(out[1] / 32767.0, 0.05, 0.001);
}

TEST(Renderer, FrequencySetsPitchAndLength)
{
    // One second of a 441 Hz tone recorded at 22050 Hz, played at 44100 Hz.
    const struct
    {
        int frequency;
        std::int64_t frames; // output frames until the end
        int crossings;       // zero crossings: twice the heard pitch
    } cases[] = {
        {22050, 44100, 882}, // as recorded
        {44100, 22050, 882}, // twice as fast: half the time, an octave up
        {11025, 88200, 882},
        {4410, 220500, 882},
    };
    for (const auto &c : cases) {
        Sound::MemorySource source({22050, 2, 16, 0}, tone(22050, 2, 1.0, 441, 0.8));
        Sound::Renderer r(source, 44100);
        EXPECT_EQ(r.frequency(), 22050); // the file's own rate to start with
        r.setFrequency(c.frequency);
        const auto out = render(r, 400000);
        EXPECT_NEAR(double(out.size() / 2), double(c.frames), 2) << c.frequency;
        EXPECT_NEAR(crossings(out), c.crossings, 3) << c.frequency;
        EXPECT_TRUE(r.atEnd());
        EXPECT_EQ(r.positionBytes(), r.lengthBytes());
    }
    // Halving the frequency interpolates between samples, not repeats them.
    Sound::MemorySource ramp({100, 1, 16, 0}, {0.0f, 0.2f, 0.4f});
    Sound::Renderer r(ramp, 100);
    r.setFrequency(50);
    const auto out = render(r, 10);
    ASSERT_EQ(out.size(), 12u);
    EXPECT_NEAR(out[2] / 32767.0, 0.1, 0.001);
    EXPECT_NEAR(out[6] / 32767.0, 0.3, 0.001);
}

TEST(Renderer, LoopingWrapsAndPositionsAreBytes)
{
    Sound::MemorySource source({8000, 1, 16, 0}, {0.1f, 0.2f, 0.3f, 0.4f});
    Sound::Renderer r(source, 8000);
    EXPECT_EQ(r.lengthBytes(), 8);
    r.setLooping(true);
    auto out = render(r, 10);
    ASSERT_EQ(out.size(), 20u);
    EXPECT_NEAR(out[8] / 32767.0, 0.1, 0.001); // the fifth frame is the first again
    EXPECT_EQ(r.positionBytes(), 4);           // 10 frames in: frame 2 of 4
    EXPECT_FALSE(r.atEnd());
    r.setLooping(false);
    r.setPositionBytes(6);
    out = render(r, 10);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_TRUE(r.atEnd());
    r.setPositionBytes(99);
    EXPECT_EQ(r.positionBytes(), 8);
    r.setPositionBytes(-3);
    EXPECT_EQ(r.positionBytes(), 0);
}

TEST(SoundLabels, TimeAndCaptureFormats)
{
    const Sound::Format cd{44100, 2, 16, 0};
    EXPECT_EQ(Sound::timeLabel(0, cd), "Time: 00:00:00");
    EXPECT_EQ(Sound::timeLabel(176400 * 61 + 5, cd), "Time: 00:01:01");
    EXPECT_EQ(Sound::timeLabel(std::int64_t(176400) * 3725, cd), "Time: 01:02:05");
    EXPECT_EQ(Sound::captureFormatName({11025, 8, 1}), "11025Hz 8bit Mono");
    EXPECT_EQ(Sound::captureFormatName({44100, 16, 2}), "44100Hz 16bit Stereo");
    const auto formats = Sound::standardCaptureFormats();
    ASSERT_FALSE(formats.empty());
    EXPECT_EQ(formats.back(), (Sound::CaptureFormat{48000, 16, 2}));
}

TEST(SoundFile, ReadsWaveFilesAndRefusesOthers)
{
    QTemporaryDir dir;
    const struct
    {
        int subtype, bits;
    } kinds[] = {{SF_FORMAT_PCM_U8, 8},
                 {SF_FORMAT_PCM_16, 16},
                 {SF_FORMAT_PCM_24, 24},
                 {SF_FORMAT_FLOAT, 32}};
    for (const auto &k : kinds) {
        const QString path = dir.path() + QStringLiteral("/k%1.wav").arg(k.bits);
        ASSERT_TRUE(writeSound(path, 11025, 2, {0.5f, -0.5f, 0.25f, 0.0f}, k.subtype));
        Sound::FileSource f;
        ASSERT_TRUE(f.open(path)) << f.error().toStdString();
        EXPECT_EQ(f.format().bitsPerSample, k.bits);
        EXPECT_EQ(f.format().sampleRate, 11025);
        EXPECT_EQ(f.format().frames, 2);
        EXPECT_EQ(f.format().lengthBytes(), 2 * 2 * (k.bits / 8));
        float s[4] = {};
        EXPECT_EQ(f.read(1, s, 5), 1);
        EXPECT_NEAR(s[0], 0.25, 0.01);
        EXPECT_EQ(f.read(0, s, 2), 2);
        EXPECT_NEAR(s[1], -0.5, 0.01);
    }

    const QString text = dir.path() + "/notes.wav";
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("these are not samples");
    t.close();
    const QString surround = dir.path() + "/surround.wav";
    ASSERT_TRUE(writeSound(surround, 8000, 6, std::vector<float>(60, 0.1f)));
    const struct
    {
        QString path;
        const char *says;
    } bad[] = {{text, "Cannot read \"notes.wav\""},
               {surround, "has 6 channels"},
               {dir.path() + "/missing.wav", "Cannot read \"missing.wav\""}};
    for (const auto &b : bad) {
        Sound::FileSource f;
        EXPECT_FALSE(f.open(b.path));
        EXPECT_TRUE(f.error().contains(QLatin1String(b.says))) << f.error().toStdString();
        float s[2];
        EXPECT_EQ(f.read(0, s, 1), 0);
    }
}

// A pipe would hold libsndfile in its open and a device would be read for
// ever: both are refused at once, like a folder.
TEST(SoundFile, RefusesPipesDevicesAndFoldersAtOnce)
{
    const FilesNotToRead files(QStringLiteral("pipe.wav"));
    ASSERT_TRUE(files.made());
    for (const auto &c : files.cases()) {
        SCOPED_TRACE(c.path.toStdString());
        Sound::FileSource f;
        EXPECT_FALSE(f.open(c.path));
        EXPECT_TRUE(f.error().contains(QFileInfo(c.path).fileName())) << f.error().toStdString();
        EXPECT_TRUE(f.error().contains(QLatin1String(c.says))) << f.error().toStdString();
    }
}

TEST(WaveWriter, TheFileIsAValidWaveAtEveryStep)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/take.wav";
    Sound::WaveWriter w;
    ASSERT_TRUE(w.create(path, 22050, 16, 2)) << w.error().toStdString();
    // Buffers need not end on a whole sample frame.
    const QByteArray samples(4000, '\x10');
    ASSERT_TRUE(w.append(samples.constData(), 1001));
    ASSERT_TRUE(w.append(samples.constData() + 1001, 2999));
    // Still open, as after a crash: the header already counts every frame.
    SoundInfo open = readSound(path);
    ASSERT_TRUE(open.ok);
    EXPECT_EQ(open.frames, 1000);
    EXPECT_EQ(open.channels, 2);
    EXPECT_EQ(open.rate, 22050);
    EXPECT_EQ(w.fileSize(), QFileInfo(path).size());
    w.close();
    EXPECT_EQ(readSound(path).frames, 1000);

    // A second take into the same name replaces the first.
    ASSERT_TRUE(w.create(path, 8000, 8, 1));
    ASSERT_TRUE(w.append(samples.constData(), 10));
    w.close();
    const SoundInfo second = readSound(path);
    EXPECT_EQ(second.frames, 10);
    EXPECT_EQ(second.subtype, SF_FORMAT_PCM_U8);
    EXPECT_EQ(QFileInfo(path).size(), 44 + 10);

    EXPECT_FALSE(w.create(dir.path() + "/no/such/folder/x.wav", 8000, 8, 1));
    EXPECT_TRUE(w.error().startsWith("Cannot create")) << w.error().toStdString();
}

TEST(WaveWriter, AFullDiskKeepsWhatWasWritten)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/full.wav";
    Sound::WaveWriter w;
    ASSERT_TRUE(w.create(path, 8000, 16, 1));
    const QByteArray block(1000, '\x20');
    ASSERT_TRUE(w.append(block.constData(), block.size()));

    // The file-size limit stands in for a full disk: writes past it fail.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    limit.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    bool failed = false;
    for (int i = 0; i < 10 && !failed; ++i)
        failed = !w.append(block.constData(), block.size());
    w.close();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    ASSERT_TRUE(failed);
    EXPECT_TRUE(w.error().contains("keeps what was recorded")) << w.error().toStdString();
    const SoundInfo kept = readSound(path);
    ASSERT_TRUE(kept.ok);
    EXPECT_GE(kept.frames, 1000 / 2);
    EXPECT_LE(44 + kept.frames * 2, QFileInfo(path).size());
    EXPECT_LE(QFileInfo(path).size(), 4096);
}

} // namespace
