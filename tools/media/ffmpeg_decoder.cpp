#include "tools/media/avi_backend.h"

#include "tools/media/riff_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>

namespace Avi {

namespace {

QString ffmpegError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

struct FormatCloser
{
    void operator()(AVFormatContext *f) const { avformat_close_input(&f); }
};
struct CodecCloser
{
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct PacketFree
{
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct FrameFree
{
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;

// Opens the file and a decoder for its best stream of the given type.
bool openStream(const QString &path, AVMediaType type, FormatPtr &format, CodecPtr &codec,
                int &index, QString &error)
{
    // Damaged files are reported through error(); FFmpeg's own warnings
    // about them would only clutter the terminal.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
    AVFormatContext *raw = nullptr;
    const QByteArray name = path.toLocal8Bit();
    int rc = avformat_open_input(&raw, name.constData(), nullptr, nullptr);
    if (rc < 0) {
        error = QStringLiteral("Cannot open the file: %1").arg(ffmpegError(rc));
        return false;
    }
    format.reset(raw);
    rc = avformat_find_stream_info(raw, nullptr);
    if (rc < 0) {
        error = QStringLiteral("Cannot read the file's streams: %1").arg(ffmpegError(rc));
        return false;
    }
    const AVCodec *decoder = nullptr;
    index = av_find_best_stream(raw, type, -1, -1, &decoder, 0);
    const char *what = type == AVMEDIA_TYPE_VIDEO ? "video" : "audio";
    if (index == AVERROR_STREAM_NOT_FOUND) {
        error = QStringLiteral("The file has no %1 stream").arg(QLatin1String(what));
        return false;
    }
    if (index < 0 || !decoder) {
        error = QStringLiteral("No decoder for the %1 stream (%2)")
                    .arg(QLatin1String(what),
                         QLatin1String(avcodec_get_name(
                             raw->streams[std::max(index, 0)]->codecpar->codec_id)));
        return false;
    }
    codec.reset(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), raw->streams[index]->codecpar) < 0) {
        error = QStringLiteral("Cannot prepare the %1 decoder").arg(QLatin1String(what));
        return false;
    }
    rc = avcodec_open2(codec.get(), decoder, nullptr);
    if (rc < 0) {
        error = QStringLiteral("Cannot open the %1 decoder: %2")
                    .arg(QLatin1String(what), ffmpegError(rc));
        return false;
    }
    return true;
}

// One stream of an open file and its decoder.
struct StreamDecoder
{
    FormatPtr format;
    CodecPtr codec;
    PacketPtr packet{av_packet_alloc()};
    FramePtr decoded{av_frame_alloc()};
    int stream = -1;
    QString error;
    bool drained = false; // the end of the file has been sent to the decoder

    // Decodes the stream's next frame into decoded, reading packets as the
    // decoder asks for them; false at the end of the stream.
    bool receiveFrame()
    {
        for (;;) {
            const int rc = avcodec_receive_frame(codec.get(), decoded.get());
            if (rc == 0)
                return true;
            if (rc != AVERROR(EAGAIN) || drained)
                return false;
            int read = av_read_frame(format.get(), packet.get());
            while (read >= 0 && packet->stream_index != stream) {
                av_packet_unref(packet.get());
                read = av_read_frame(format.get(), packet.get());
            }
            if (read < 0) {
                drained = true;
                avcodec_send_packet(codec.get(), nullptr);
                continue;
            }
            avcodec_send_packet(codec.get(), packet.get());
            av_packet_unref(packet.get());
        }
    }
};

} // namespace

// How one clip's pixels become RGB: rebuilt whenever the frame's size, pixel
// format, range or matrix changes, and dropped with the clip, so nothing of
// one file's colours reaches the next.
struct ColourConverter
{
    SwsContext *sws = nullptr;
    int width = 0;
    int height = 0;
    AVPixelFormat format = AV_PIX_FMT_NONE;
    bool fullRange = false;
    AVColorSpace matrix = AVCOL_SPC_UNSPECIFIED;

    ~ColourConverter() { reset(); }

    void reset()
    {
        sws_freeContext(sws);
        sws = nullptr;
        format = AV_PIX_FMT_NONE;
    }

    // The JPEG pixel formats are the plain ones at full range; naming the
    // range explicitly keeps it a property of the frame, not of the format.
    static AVPixelFormat withoutJpegRange(AVPixelFormat f, bool &fullRange)
    {
        switch (f) {
        case AV_PIX_FMT_YUVJ420P:
            fullRange = true;
            return AV_PIX_FMT_YUV420P;
        case AV_PIX_FMT_YUVJ422P:
            fullRange = true;
            return AV_PIX_FMT_YUV422P;
        case AV_PIX_FMT_YUVJ444P:
            fullRange = true;
            return AV_PIX_FMT_YUV444P;
        case AV_PIX_FMT_YUVJ440P:
            fullRange = true;
            return AV_PIX_FMT_YUV440P;
        case AV_PIX_FMT_YUVJ411P:
            fullRange = true;
            return AV_PIX_FMT_YUV411P;
        default:
            return f;
        }
    }

    // Converts f to 32-bit RGB rows of out; false when no converter exists.
    bool convert(const AVFrame *f, std::uint32_t *out)
    {
        bool full = false;
        const AVPixelFormat source = withoutJpegRange(AVPixelFormat(f->format), full);
        // A range the stream states wins over the one its format implies.
        if (f->color_range == AVCOL_RANGE_JPEG)
            full = true;
        else if (f->color_range == AVCOL_RANGE_MPEG)
            full = false;
        if (!sws || f->width != width || f->height != height || source != format ||
            full != fullRange || f->colorspace != matrix) {
            reset();
            sws = sws_getContext(f->width, f->height, source, f->width, f->height, AV_PIX_FMT_RGB32,
                                 SWS_POINT, nullptr, nullptr, nullptr);
            if (!sws)
                return false;
            width = f->width;
            height = f->height;
            format = source;
            fullRange = full;
            matrix = f->colorspace;
            // RGB sources are copied as they are: they have no matrix or range.
            const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(source);
            if (desc && !(desc->flags & AV_PIX_FMT_FLAG_RGB))
                sws_setColorspaceDetails(sws, sws_getCoefficients(f->colorspace), full ? 1 : 0,
                                         sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16,
                                         1 << 16);
        }
        std::uint8_t *planes[4] = {reinterpret_cast<std::uint8_t *>(out)};
        int strides[4] = {f->width * 4};
        sws_scale(sws, f->data, f->linesize, 0, f->height, planes, strides);
        return true;
    }
};

struct ClipState : StreamDecoder
{
    ColourConverter colours;
    int frameCount = 0;
    int startFrame = 0;
    int width = 0;
    int height = 0;
    std::uint32_t scale = 1;
    std::uint32_t rate = 1;
    bool hasAudio = false;
    int lastFrame = -1;
    VideoFrame last;

    std::int64_t ptsOf(int n) const
    {
        return av_rescale_q(n, AVRational{int(scale), int(rate)},
                            format->streams[stream]->time_base);
    }
    int frameOf(std::int64_t pts) const
    {
        return int(av_rescale_q(pts, format->streams[stream]->time_base,
                                AVRational{int(scale), int(rate)}));
    }

    VideoFrame convert(const AVFrame *f)
    {
        VideoFrame out;
        out.width = f->width;
        out.height = f->height;
        out.pixels.resize(std::size_t(f->width) * f->height);
        if (!colours.convert(f, out.pixels.data()))
            return {};
        for (std::uint32_t &p : out.pixels)
            p |= 0xff000000u;
        return out;
    }

    void seekBefore(int n)
    {
        av_seek_frame(format.get(), stream, ptsOf(n), AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(codec.get());
        drained = false;
        lastFrame = -1;
    }
};

class FfmpegClip final : public ClipBackend
{
public:
    bool open(const QString &path) override;
    void close() override;
    bool isOpen() const override;
    QString error() const override;
    int frameCount() const override;
    int startFrame() const override;
    int width() const override;
    int height() const override;
    std::uint32_t scale() const override;
    std::uint32_t rate() const override;
    bool hasAudio() const override;
    VideoFrame frame(int n) override;

private:
    std::unique_ptr<ClipState> d = std::make_unique<ClipState>();
};

bool FfmpegClip::open(const QString &path)
{
    close();
    if (!openStream(path, AVMEDIA_TYPE_VIDEO, d->format, d->codec, d->stream, d->error)) {
        d->format.reset();
        d->codec.reset();
        return false;
    }
    const AVStream *st = d->format->streams[d->stream];
    d->width = st->codecpar->width;
    d->height = st->codecpar->height;
    const ReadResult riff = readHeadersFromFile(path);
    const StreamHeader *video = riff.headers ? riff.headers->firstVideo() : nullptr;
    if (video && video->rate > 0 && video->scale > 0) {
        d->frameCount = int(std::min<std::uint32_t>(video->length, INT32_MAX));
        d->startFrame = int(std::min<std::uint32_t>(video->start, INT32_MAX));
        d->scale = video->scale;
        d->rate = video->rate;
        const int w = video->frame.right - video->frame.left;
        const int h = video->frame.bottom - video->frame.top;
        if (w > 0 && h > 0) {
            d->width = w;
            d->height = h;
        }
    } else {
        AVRational fps = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
        if (fps.num <= 0 || fps.den <= 0)
            fps = AVRational{25, 1};
        d->scale = std::uint32_t(fps.den);
        d->rate = std::uint32_t(fps.num);
        std::int64_t frames = st->nb_frames;
        if (frames <= 0 && d->format->duration > 0)
            frames = av_rescale_q(d->format->duration, AV_TIME_BASE_Q, av_inv_q(fps));
        d->frameCount = int(std::clamp<std::int64_t>(frames, 0, INT32_MAX));
    }
    if (d->frameCount <= 0) {
        d->error = QStringLiteral("The video stream has no frames");
        close();
        return false;
    }
    d->startFrame = std::min(d->startFrame, d->frameCount - 1);
    d->hasAudio = av_find_best_stream(d->format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    d->error.clear();
    return true;
}

void FfmpegClip::close()
{
    d->colours.reset();
    d->codec.reset();
    d->format.reset();
    d->stream = -1;
    d->frameCount = 0;
    d->startFrame = 0;
    d->lastFrame = -1;
    d->last = {};
    d->hasAudio = false;
    d->drained = false;
}

bool FfmpegClip::isOpen() const
{
    return d->format != nullptr;
}

QString FfmpegClip::error() const
{
    return d->error;
}

int FfmpegClip::frameCount() const
{
    return d->frameCount;
}

int FfmpegClip::startFrame() const
{
    return d->startFrame;
}

int FfmpegClip::width() const
{
    return d->width;
}

int FfmpegClip::height() const
{
    return d->height;
}

std::uint32_t FfmpegClip::scale() const
{
    return d->scale;
}

std::uint32_t FfmpegClip::rate() const
{
    return d->rate;
}

bool FfmpegClip::hasAudio() const
{
    return d->hasAudio;
}

VideoFrame FfmpegClip::frame(int n)
{
    if (!isOpen())
        return {};
    n = std::clamp(n, 0, d->frameCount - 1);
    if (n == d->lastFrame)
        return d->last;
    // Decoding on is cheaper than seeking for a short step forward.
    if (d->lastFrame < 0 || n < d->lastFrame || n > d->lastFrame + 12)
        d->seekBefore(n);
    const std::int64_t target = d->ptsOf(n);
    bool any = false;
    while (d->receiveFrame()) {
        any = true;
        const std::int64_t pts = d->decoded->best_effort_timestamp;
        const int index = pts == AV_NOPTS_VALUE ? d->lastFrame + 1 : d->frameOf(pts);
        d->lastFrame = index;
        if (pts == AV_NOPTS_VALUE ? index >= n : pts >= target) {
            d->last = d->convert(d->decoded.get());
            d->lastFrame = n;
            av_frame_unref(d->decoded.get());
            return d->last;
        }
        av_frame_unref(d->decoded.get());
    }
    // The stream ended before n (a header that overstates the length): the
    // last frame that decoded stands for the rest.
    if (any || !d->last.isNull())
        return d->last;
    return {};
}

struct AudioState : StreamDecoder
{
    int channels = 0;
    std::int64_t next = 0; // the sample the next byte of pending belongs to
    std::int64_t end = 0;
    bool positioned = false;
    std::deque<std::int16_t> pending;

    static float sampleAt(const AVFrame *f, int channel, int i)
    {
        const auto format = AVSampleFormat(f->format);
        const bool planar = av_sample_fmt_is_planar(format);
        const int bytes = av_get_bytes_per_sample(format);
        const int total = f->ch_layout.nb_channels;
        const std::uint8_t *p =
            planar ? f->extended_data[channel] + std::size_t(i) * bytes
                   : f->extended_data[0] + (std::size_t(i) * total + channel) * std::size_t(bytes);
        switch (av_get_packed_sample_fmt(format)) {
        case AV_SAMPLE_FMT_U8:
            return (int(*p) - 128) / 128.0f;
        case AV_SAMPLE_FMT_S16:
            return *reinterpret_cast<const std::int16_t *>(p) / 32768.0f;
        case AV_SAMPLE_FMT_S32:
            return float(*reinterpret_cast<const std::int32_t *>(p) / 2147483648.0);
        case AV_SAMPLE_FMT_FLT:
            return *reinterpret_cast<const float *>(p);
        case AV_SAMPLE_FMT_DBL:
            return float(*reinterpret_cast<const double *>(p));
        default:
            return 0.0f;
        }
    }

    // Decodes the next frame into pending; false at the end of the stream.
    bool decodeMore()
    {
        if (!receiveFrame())
            return false;
        const AVStream *st = format->streams[stream];
        const int rate = codec->sample_rate;
        std::int64_t first = next + std::int64_t(pending.size()) / channels;
        if (decoded->pts != AV_NOPTS_VALUE && pending.empty())
            first = av_rescale_q(decoded->pts, st->time_base, AVRational{1, rate});
        if (!positioned || pending.empty())
            next = first;
        positioned = true;
        const int inputChannels = decoded->ch_layout.nb_channels;
        for (int i = 0; i < decoded->nb_samples; ++i) {
            for (int c = 0; c < channels; ++c) {
                const float v = sampleAt(decoded.get(), std::min(c, inputChannels - 1), i);
                pending.push_back(std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767)));
            }
        }
        av_frame_unref(decoded.get());
        return true;
    }
};

class FfmpegAudio final : public AudioBackend
{
public:
    bool open(const QString &path) override;
    bool isOpen() const override;
    QString error() const override;
    int sampleRate() const override;
    int channels() const override;
    void setRange(std::int64_t first, std::int64_t end) override;
    std::int64_t read(char *out, std::int64_t maxBytes) override;

private:
    std::unique_ptr<AudioState> d = std::make_unique<AudioState>();
};

bool FfmpegAudio::open(const QString &path)
{
    d->format.reset();
    d->codec.reset();
    if (!openStream(path, AVMEDIA_TYPE_AUDIO, d->format, d->codec, d->stream, d->error)) {
        d->format.reset();
        d->codec.reset();
        return false;
    }
    if (d->codec->sample_rate <= 0 || d->codec->ch_layout.nb_channels <= 0) {
        d->error = QStringLiteral("The audio stream has no sample rate");
        d->format.reset();
        d->codec.reset();
        return false;
    }
    d->channels = std::min(d->codec->ch_layout.nb_channels, 2);
    d->error.clear();
    return true;
}

bool FfmpegAudio::isOpen() const
{
    return d->format != nullptr;
}

QString FfmpegAudio::error() const
{
    return d->error;
}

int FfmpegAudio::sampleRate() const
{
    return d->codec ? d->codec->sample_rate : 0;
}

int FfmpegAudio::channels() const
{
    return d->channels;
}

void FfmpegAudio::setRange(std::int64_t first, std::int64_t end)
{
    if (!isOpen())
        return;
    const AVStream *st = d->format->streams[d->stream];
    const std::int64_t ts = av_rescale_q(first, AVRational{1, sampleRate()}, st->time_base);
    if (av_seek_frame(d->format.get(), d->stream, ts, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(d->format.get(), d->stream, 0, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(d->codec.get());
    d->pending.clear();
    d->drained = false;
    d->positioned = false;
    d->next = 0;
    d->end = end;
    // Decode up to first, dropping what lies before it.
    while (d->decodeMore()) {
        const std::int64_t have = std::int64_t(d->pending.size()) / d->channels;
        if (d->next + have <= first) {
            d->next += have;
            d->pending.clear();
            continue;
        }
        const std::int64_t drop = std::max<std::int64_t>(0, first - d->next);
        d->pending.erase(d->pending.begin(), d->pending.begin() + drop * d->channels);
        d->next += drop;
        break;
    }
}

std::int64_t FfmpegAudio::read(char *out, std::int64_t maxBytes)
{
    if (!isOpen())
        return 0;
    const int frameBytes = 2 * d->channels;
    std::int64_t wanted = maxBytes / frameBytes;
    std::int64_t done = 0;
    auto *samples = reinterpret_cast<std::int16_t *>(out);
    while (done < wanted && d->next < d->end) {
        if (d->pending.empty() && !d->decodeMore())
            break;
        const std::int64_t have = std::int64_t(d->pending.size()) / d->channels;
        const std::int64_t take = std::min({have, wanted - done, d->end - d->next});
        std::copy_n(d->pending.begin(), take * d->channels, samples + done * d->channels);
        d->pending.erase(d->pending.begin(), d->pending.begin() + take * d->channels);
        d->next += take;
        done += take;
    }
    return done * frameBytes;
}

} // namespace Avi

extern "C" Q_DECL_EXPORT const Avi::BackendFactory *pagelorn_avi_backend()
{
    static const Avi::BackendFactory factory{
        Avi::BackendVersion,
        []() -> Avi::ClipBackend * { return new Avi::FfmpegClip; },
        []() -> Avi::AudioBackend * { return new Avi::FfmpegAudio; },
    };
    return &factory;
}
