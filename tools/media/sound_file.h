#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Wave files read and written with libsndfile, and what the audio player and
// recorder show about them.
namespace Sound {

struct Format
{
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::int64_t frames = 0;

    int blockAlign() const { return channels * ((bitsPerSample + 7) / 8); }
    std::int64_t lengthBytes() const { return frames * blockAlign(); }
};

// Where the audio player reads its samples: interleaved floats of format().
class Source
{
public:
    virtual ~Source() = default;
    virtual Format format() const = 0;
    // Reads up to count frames from frame start; returns how many it read.
    virtual std::int64_t read(std::int64_t start, float *out, std::int64_t count) = 0;
};

// Samples held in memory (tests, short clips).
class MemorySource : public Source
{
public:
    MemorySource(Format format, std::vector<float> samples);
    Format format() const override { return m_format; }
    std::int64_t read(std::int64_t start, float *out, std::int64_t count) override;

private:
    Format m_format;
    std::vector<float> m_samples;
};

// A sound file opened for reading. Mono and stereo files are played; others
// are refused with a message.
class FileSource : public Source
{
public:
    FileSource();
    ~FileSource() override;
    bool open(const QString &path);
    QString error() const { return m_error; }
    Format format() const override { return m_format; }
    std::int64_t read(std::int64_t start, float *out, std::int64_t count) override;

private:
    struct Handle;
    std::unique_ptr<Handle> m_file;
    Format m_format;
    QString m_error;
    std::int64_t m_next = -1;
};

// Writes a PCM wave file as it is recorded. The header is brought up to date
// after every append, so the file is a valid wave file of what was recorded
// so far at any moment: after a stop, a full disk or a crash.
class WaveWriter
{
public:
    WaveWriter();
    ~WaveWriter();
    // Replaces an existing file. bits is 8 or 16.
    bool create(const QString &path, int sampleRate, int bits, int channels);
    // Appends raw little-endian samples (unsigned bytes for 8 bits).
    bool append(const char *data, std::int64_t bytes);
    void close();
    bool isOpen() const;
    QString error() const { return m_error; }
    std::int64_t fileSize() const;

private:
    struct Handle;
    std::unique_ptr<Handle> m_file;
    QString m_path;
    QString m_error;
    QByteArray m_carry; // a partial sample frame kept for the next append
    int m_blockAlign = 1;
};

struct CaptureFormat
{
    int sampleRate = 0;
    int bits = 0;
    int channels = 0;

    bool operator==(const CaptureFormat &) const = default;
};

// The formats a capture device is asked for, in the order they are listed.
std::vector<CaptureFormat> standardCaptureFormats();
// "%dHz %dbit %s" with "Mono" or "Stereo".
QString captureFormatName(const CaptureFormat &format);

// "Time: %.2d:%.2d:%.2d" of a byte position.
QString timeLabel(std::int64_t positionBytes, const Format &format);

} // namespace Sound
