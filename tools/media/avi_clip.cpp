#include "tools/media/avi_clip.h"

#include "shell/errors.h"
#include "shell/user_files.h"
#include "tools/media/avi_backend.h"

#include <QFileInfo>
#include <QLibrary>

#include <algorithm>
#include <mutex>

namespace Avi {

namespace {

struct LoadedBackend
{
    // Stays loaded for the life of the program (a QLibrary never unloads on
    // its own): clips may outlive any one window.
    QLibrary library;
    const BackendFactory *factory = nullptr;
    QString error;
};

// The folder the decoder module is taken from: the installed one for an
// installed program, else the build tree's (the program and the tests run
// from there). Never a folder named by the environment.
QString moduleFolder()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString installedBin = QFileInfo(QStringLiteral(PAGELORN_BINDIR)).canonicalFilePath();
    if (!installedBin.isEmpty() && QFileInfo(exe).absolutePath() == installedBin)
        return QStringLiteral(PAGELORN_MODULEDIR);
    return QStringLiteral(PAGELORN_BUILD_MODULEDIR);
}

const LoadedBackend &backend()
{
    static LoadedBackend loaded;
    static std::once_flag once;
    std::call_once(once, [] {
        QLibrary *library = &loaded.library;
        library->setFileName(moduleFolder() + QStringLiteral("/pagelorn_ffmpeg"));
        using Entry = const BackendFactory *(*)();
        const auto entry = reinterpret_cast<Entry>(library->resolve(PAGELORN_AVI_BACKEND_SYMBOL));
        const BackendFactory *factory = entry ? entry() : nullptr;
        if (!factory)
            loaded.error = QStringLiteral("The video decoder could not be loaded: %1")
                               .arg(library->errorString());
        else if (factory->version != BackendVersion)
            loaded.error = QStringLiteral("The video decoder module belongs to another version");
        else
            loaded.factory = factory;
    });
    return loaded;
}

} // namespace

int framePeriodMs(std::uint32_t scale, std::uint32_t rate)
{
    if (rate == 0)
        return 1;
    const std::uint64_t ms = std::uint64_t(scale) * 1000u / rate;
    return int(std::clamp<std::uint64_t>(ms, 1, 24u * 3600u * 1000u));
}

std::int64_t sampleForFrame(std::int64_t frame, std::uint32_t scale, std::uint32_t rate,
                            int sampleRate)
{
    if (rate == 0)
        return 0;
    // frame * scale * sampleRate / rate, rounded to the nearest sample (halves
    // away from zero), without overflow.
    const __int128 num = __int128(frame) * scale * sampleRate;
    const __int128 half = rate / 2;
    return std::int64_t(num >= 0 ? (num + half) / rate : (num - half) / rate);
}

Clip::Clip() = default;

Clip::~Clip() = default;

bool Clip::open(const QString &path)
{
    // The decoder would open a pipe and wait, or read a device for ever.
    try {
        UserFiles::checkReadable(path);
    } catch (const FileError &e) {
        d.reset();
        m_error = QStringLiteral("Cannot open the file: %1").arg(e.reason());
        return false;
    }
    if (!d) {
        const LoadedBackend &b = backend();
        if (!b.factory) {
            m_error = b.error;
            return false;
        }
        d.reset(b.factory->newClip());
    }
    return d->open(path);
}

void Clip::close()
{
    if (d)
        d->close();
}

bool Clip::isOpen() const
{
    return d && d->isOpen();
}

QString Clip::error() const
{
    return d ? d->error() : m_error;
}

int Clip::frameCount() const
{
    return d ? d->frameCount() : 0;
}

int Clip::startFrame() const
{
    return d ? d->startFrame() : 0;
}

int Clip::width() const
{
    return d ? d->width() : 0;
}

int Clip::height() const
{
    return d ? d->height() : 0;
}

std::uint32_t Clip::scale() const
{
    return d ? d->scale() : 1;
}

std::uint32_t Clip::rate() const
{
    return d ? d->rate() : 1;
}

int Clip::periodMs() const
{
    return framePeriodMs(scale(), rate());
}

bool Clip::hasAudio() const
{
    return d && d->hasAudio();
}

VideoFrame Clip::frame(int n)
{
    return d ? d->frame(n) : VideoFrame{};
}

AudioTrack::AudioTrack() = default;

AudioTrack::~AudioTrack() = default;

bool AudioTrack::open(const QString &path)
{
    // The decoder would open a pipe and wait, or read a device for ever.
    try {
        UserFiles::checkReadable(path);
    } catch (const FileError &e) {
        d.reset();
        m_error = QStringLiteral("Cannot open the file: %1").arg(e.reason());
        return false;
    }
    if (!d) {
        const LoadedBackend &b = backend();
        if (!b.factory) {
            m_error = b.error;
            return false;
        }
        d.reset(b.factory->newAudio());
    }
    return d->open(path);
}

bool AudioTrack::isOpen() const
{
    return d && d->isOpen();
}

QString AudioTrack::error() const
{
    return d ? d->error() : m_error;
}

int AudioTrack::sampleRate() const
{
    return d ? d->sampleRate() : 0;
}

int AudioTrack::channels() const
{
    return d ? d->channels() : 0;
}

void AudioTrack::setRange(std::int64_t first, std::int64_t end)
{
    if (d)
        d->setRange(first, end);
}

std::int64_t AudioTrack::read(char *out, std::int64_t maxBytes)
{
    return d ? d->read(out, maxBytes) : 0;
}

} // namespace Avi
