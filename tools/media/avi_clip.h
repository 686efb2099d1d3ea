#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// A video clip decoded through FFmpeg (loaded on first use, see avi_backend.h). Frame count, start
// frame and timing come from the AVI stream header when the file has one, so the player keeps the
// file's own frame period; other containers fall back to FFmpeg's figures.
namespace Avi {

class ClipBackend;
class AudioBackend;

struct VideoFrame
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, top row first, width per row

    bool isNull() const { return pixels.empty(); }
    std::uint32_t pixel(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// Milliseconds per frame: scale * 1000 / rate without overflow; at least 1.
int framePeriodMs(std::uint32_t scale, std::uint32_t rate);

// The audio sample that starts at a video frame, for a video frame duration of
// scale / rate seconds.
std::int64_t sampleForFrame(std::int64_t frame, std::uint32_t scale, std::uint32_t rate,
                            int sampleRate);

class Clip
{
public:
    Clip();
    ~Clip();
    Clip(const Clip &) = delete;
    Clip &operator=(const Clip &) = delete;

    // False when the file or its video stream cannot be opened or decoded;
    // error() then says why.
    bool open(const QString &path);
    void close();
    bool isOpen() const;
    QString error() const;

    int frameCount() const;
    int startFrame() const;
    int width() const;
    int height() const;
    std::uint32_t scale() const; // a frame lasts scale / rate seconds
    std::uint32_t rate() const;
    int periodMs() const;
    bool hasAudio() const;

    // Decodes frame n (clamped to the clip). Stepping forward decodes on;
    // a jump seeks to the key frame before n. Null when decoding fails.
    VideoFrame frame(int n);

private:
    std::unique_ptr<ClipBackend> d;
    QString m_error;
};

// The clip's first audio stream as 16-bit interleaved PCM, mono or stereo,
// between two sample positions.
class AudioTrack
{
public:
    AudioTrack();
    ~AudioTrack();
    AudioTrack(const AudioTrack &) = delete;
    AudioTrack &operator=(const AudioTrack &) = delete;

    bool open(const QString &path);
    bool isOpen() const;
    QString error() const;
    int sampleRate() const;
    int channels() const;

    // Positions the track at first; read() stops before end.
    void setRange(std::int64_t first, std::int64_t end);
    // Copies whole samples into out; 0 at the end of the range.
    std::int64_t read(char *out, std::int64_t maxBytes);

private:
    std::unique_ptr<AudioBackend> d;
    QString m_error;
};

} // namespace Avi
