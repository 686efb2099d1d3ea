#pragma once

#include "tools/media/avi_clip.h"

#include <QString>

#include <cstdint>

// The decoding half of Clip and AudioTrack. FFmpeg and the codec libraries it
// pulls in are large; they live in a module of their own (pagelorn_ffmpeg),
// loaded the first time a clip is opened, so starting the program maps none
// of them. The module and the program are built together from this header.
namespace Avi {

class ClipBackend
{
public:
    virtual ~ClipBackend() = default;
    virtual bool open(const QString &path) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString error() const = 0;
    virtual int frameCount() const = 0;
    virtual int startFrame() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual std::uint32_t scale() const = 0;
    virtual std::uint32_t rate() const = 0;
    virtual bool hasAudio() const = 0;
    virtual VideoFrame frame(int n) = 0;
};

class AudioBackend
{
public:
    virtual ~AudioBackend() = default;
    virtual bool open(const QString &path) = 0;
    virtual bool isOpen() const = 0;
    virtual QString error() const = 0;
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    virtual void setRange(std::int64_t first, std::int64_t end) = 0;
    virtual std::int64_t read(char *out, std::int64_t maxBytes) = 0;
};

// Raised by the module: the one symbol the program looks up in it.
struct BackendFactory
{
    int version;
    ClipBackend *(*newClip)();
    AudioBackend *(*newAudio)();
};
constexpr int BackendVersion = 1;

} // namespace Avi

#define PAGELORN_AVI_BACKEND_SYMBOL "pagelorn_avi_backend"
