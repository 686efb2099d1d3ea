#include "tools/media/sound_file.h"

#include "shell/errors.h"
#include "shell/user_files.h"

#include <QFile>
#include <QFileInfo>

#include <sndfile.h>

#include <algorithm>

namespace Sound {

namespace {

int bitsOf(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        return 8;
    case SF_FORMAT_PCM_24:
        return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 32;
    case SF_FORMAT_DOUBLE:
        return 64;
    case SF_FORMAT_IMA_ADPCM:
    case SF_FORMAT_MS_ADPCM:
        return 4;
    default:
        return 16;
    }
}

} // namespace

MemorySource::MemorySource(Format format, std::vector<float> samples)
    : m_format(format), m_samples(std::move(samples))
{
    m_format.frames = std::int64_t(m_samples.size()) / std::max(m_format.channels, 1);
}

std::int64_t MemorySource::read(std::int64_t start, float *out, std::int64_t count)
{
    if (start < 0 || start >= m_format.frames)
        return 0;
    const std::int64_t n = std::min(count, m_format.frames - start);
    std::copy_n(m_samples.begin() + start * m_format.channels, n * m_format.channels, out);
    return n;
}

struct FileSource::Handle
{
    SNDFILE *file = nullptr;
    ~Handle()
    {
        if (file)
            sf_close(file);
    }
};

FileSource::FileSource() = default;

FileSource::~FileSource() = default;

bool FileSource::open(const QString &path)
{
    m_file.reset();
    m_format = {};
    m_next = -1;
    SF_INFO info{};
    auto handle = std::make_unique<Handle>();
    // libsndfile would open a pipe and wait, or read a device for ever.
    try {
        UserFiles::checkReadable(path);
    } catch (const FileError &e) {
        m_error =
            QStringLiteral("Cannot read \"%1\": %2").arg(QFileInfo(path).fileName(), e.reason());
        return false;
    }
    handle->file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!handle->file) {
        m_error =
            QStringLiteral("Cannot read \"%1\": %2")
                .arg(QFileInfo(path).fileName(), QString::fromLocal8Bit(sf_strerror(nullptr)));
        return false;
    }
    if (info.channels < 1 || info.channels > 2) {
        m_error =
            QStringLiteral("\"%1\" has %2 channels; only mono and stereo sounds can be played")
                .arg(QFileInfo(path).fileName())
                .arg(info.channels);
        return false;
    }
    if (info.samplerate <= 0) {
        m_error = QStringLiteral("\"%1\" has no sample rate").arg(QFileInfo(path).fileName());
        return false;
    }
    m_format.sampleRate = info.samplerate;
    m_format.channels = info.channels;
    m_format.bitsPerSample = bitsOf(info.format);
    m_format.frames = info.frames;
    m_file = std::move(handle);
    m_error.clear();
    return true;
}

std::int64_t FileSource::read(std::int64_t start, float *out, std::int64_t count)
{
    if (!m_file || start < 0 || start >= m_format.frames)
        return 0;
    if (start != m_next && sf_seek(m_file->file, start, SEEK_SET) < 0)
        return 0;
    const sf_count_t n = sf_readf_float(m_file->file, out, count);
    m_next = start + n;
    return n;
}

struct WaveWriter::Handle
{
    SNDFILE *file = nullptr;
    ~Handle()
    {
        if (file)
            sf_close(file);
    }
};

WaveWriter::WaveWriter() = default;

WaveWriter::~WaveWriter() = default;

bool WaveWriter::create(const QString &path, int sampleRate, int bits, int channels)
{
    close();
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | (bits == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
    auto handle = std::make_unique<Handle>();
    handle->file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!handle->file) {
        m_error = QStringLiteral("Cannot create \"%1\": %2")
                      .arg(path, QString::fromLocal8Bit(sf_strerror(nullptr)));
        return false;
    }
    sf_command(handle->file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    m_file = std::move(handle);
    m_path = path;
    m_blockAlign = channels * (bits == 8 ? 1 : 2);
    m_carry.clear();
    m_error.clear();
    return true;
}

bool WaveWriter::append(const char *data, std::int64_t bytes)
{
    if (!m_file)
        return false;
    m_carry.append(data, bytes);
    const std::int64_t whole = m_carry.size() / m_blockAlign * m_blockAlign;
    if (whole == 0)
        return true;
    const sf_count_t written = sf_write_raw(m_file->file, m_carry.constData(), whole);
    m_carry.remove(0, whole);
    if (written != whole) {
        m_error = QStringLiteral("Cannot write to \"%1\": %2. The file keeps what was recorded "
                                 "until then.")
                      .arg(m_path, QString::fromLocal8Bit(sf_strerror(m_file->file)));
        return false;
    }
    return true;
}

void WaveWriter::close()
{
    // Closing writes the header's final sizes.
    m_file.reset();
    m_carry.clear();
}

bool WaveWriter::isOpen() const
{
    return m_file != nullptr;
}

std::int64_t WaveWriter::fileSize() const
{
    return QFileInfo(m_path).size();
}

std::vector<CaptureFormat> standardCaptureFormats()
{
    std::vector<CaptureFormat> formats;
    for (const int rate : {11025, 22050, 44100, 48000})
        for (const int bits : {8, 16})
            for (const int channels : {1, 2})
                formats.push_back({rate, bits, channels});
    return formats;
}

QString captureFormatName(const CaptureFormat &format)
{
    return QString::asprintf("%dHz %dbit %s", format.sampleRate, format.bits,
                             format.channels == 1 ? "Mono" : "Stereo");
}

QString timeLabel(std::int64_t positionBytes, const Format &format)
{
    const std::int64_t align = std::max(format.blockAlign(), 1);
    const std::int64_t seconds = positionBytes / align / std::max(format.sampleRate, 1);
    return QString::asprintf("Time: %.2d:%.2d:%.2d", int(seconds / 3600), int(seconds / 60 % 60),
                             int(seconds % 60));
}

} // namespace Sound
