#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// Reads the header list of an AVI file (the RIFF "hdrl" list) without any
// decoder: the main header, each stream's header and name. The player decodes
// through FFmpeg; this is what the "Info" report and the frame timing rest on.
namespace Avi {

struct MainHeader
{
    std::uint32_t microSecPerFrame = 0;
    std::uint32_t maxBytesPerSec = 0;
    std::uint32_t paddingGranularity = 0;
    std::uint32_t flags = 0;
    std::uint32_t totalFrames = 0; // of the whole file (OpenDML's count when there is one)
    std::uint32_t initialFrames = 0;
    std::uint32_t streams = 0;
    std::uint32_t suggestedBufferSize = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct FrameRect
{
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
};

struct StreamHeader
{
    std::uint32_t fccType = 0;
    std::uint32_t fccHandler = 0;
    std::uint32_t flags = 0;
    std::uint16_t priority = 0;
    std::uint16_t language = 0;
    std::uint32_t initialFrames = 0;
    std::uint32_t scale = 0;
    std::uint32_t rate = 0;
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    std::uint32_t suggestedBufferSize = 0;
    std::uint32_t quality = 0;
    std::uint32_t sampleSize = 0;
    FrameRect frame;
    QByteArray name; // from the "strn" chunk, at most 63 bytes

    bool isVideo() const;
    bool isAudio() const;
};

struct Headers
{
    MainHeader main;
    QList<StreamHeader> streams;
    qint64 declaredSize = 0; // what the RIFF header claims, 8 bytes included
    qint64 actualSize = 0;   // what the file holds

    const StreamHeader *firstVideo() const;
    const StreamHeader *firstAudio() const;
};

struct ReadResult
{
    std::optional<Headers> headers;
    QString error; // what is wrong when there are no headers
};

constexpr std::uint32_t fourCC(const char (&s)[5])
{
    return std::uint32_t(std::uint8_t(s[0])) | std::uint32_t(std::uint8_t(s[1])) << 8 |
           std::uint32_t(std::uint8_t(s[2])) << 16 | std::uint32_t(std::uint8_t(s[3])) << 24;
}

// Reads size bytes at offset; gives fewer at the end of the data.
using ByteSource = std::function<QByteArray(qint64 offset, qint64 size)>;

ReadResult readHeaders(const ByteSource &source, qint64 totalSize);
ReadResult readHeaders(const QByteArray &wholeFile);
ReadResult readHeadersFromFile(const QString &path);

// The lines the AVI player's "Info" appends: the file's header fields, then
// the first video and the first audio stream's. A file that cannot be read
// gives the heading and one line saying why.
QStringList report(const QString &path);
QStringList report(const ReadResult &result);

} // namespace Avi
