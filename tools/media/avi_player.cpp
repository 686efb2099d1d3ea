#include "tools/media/avi_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QPainter>

#include <cstring>

namespace {

// Hands the decoded sound of the current range to the audio sink.
class TrackDevice : public QIODevice
{
public:
    TrackDevice(Avi::AudioTrack &track, QObject *parent) : QIODevice(parent), m_track(track) {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override { return m_track.read(data, maxSize); }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    Avi::AudioTrack &m_track;
};

QImage toImage(const Avi::VideoFrame &frame)
{
    if (frame.isNull())
        return {};
    QImage image(frame.width, frame.height, QImage::Format_ARGB32);
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(image.scanLine(y), frame.pixels.data() + std::size_t(y) * frame.width,
                    std::size_t(frame.width) * 4);
    return image;
}

} // namespace

TDCAVIPlay::TDCAVIPlay(QWidget *parent) : QWidget(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TDCAVIPlay::tick);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

TDCAVIPlay::~TDCAVIPlay()
{
    // Deleting an audio sink runs the event loop while it lets go of the
    // device, so it must go while this widget is still whole.
    stop();
    delete m_sink;
    m_sink = nullptr;
}

void TDCAVIPlay::setFileName(const QString &path)
{
    if (path == m_fileName)
        return;
    const bool wasActive = active();
    close();
    m_openError.clear();
    if (path.isEmpty())
        return;
    if (!m_clip.open(path)) {
        // A failed name is forgotten so that loading it again tries again.
        m_openError = m_clip.error();
        update();
        return;
    }
    m_fileName = path;
    m_sequencer.setFrameCount(m_clip.frameCount());
    m_sequencer.setCurrent(m_clip.startFrame());
    m_startFrame = m_sequencer.current();
    m_stopFrame = m_clip.frameCount() - 1;
    if (m_clip.hasAudio()) {
        m_audio = std::make_unique<Avi::AudioTrack>();
        if (!m_audio->open(path))
            m_audio.reset(); // the video plays without its sound
    }
    if (m_autoSize)
        resize(frameSize());
    showCurrent();
    Q_EMIT opened();
    if (wasActive)
        play(m_startFrame, m_stopFrame, m_repetitions);
}

void TDCAVIPlay::close()
{
    stop();
    delete m_sink;
    m_sink = nullptr;
    delete m_audioDevice;
    m_audioDevice = nullptr;
    m_audio.reset();
    const bool wasOpen = m_clip.isOpen();
    m_clip.close();
    m_sequencer.setFrameCount(0);
    m_fileName.clear();
    m_frame = {};
    m_keyed = {};
    m_frameIndex = -1;
    m_keyedIndex = -1;
    update();
    if (wasOpen)
        Q_EMIT closed();
}

void TDCAVIPlay::setCenter(bool on)
{
    m_center = on;
    update();
}

void TDCAVIPlay::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void TDCAVIPlay::setTransparent(bool on)
{
    m_transparent = on;
    update();
}

void TDCAVIPlay::setPlaySound(bool on)
{
    m_playSound = on;
    if (!on)
        stopSound();
    else if (active() && !soundActive())
        startSound(); // joins in at the current frame
}

bool TDCAVIPlay::soundActive() const
{
    return m_sink && m_sink->state() == QAudio::ActiveState;
}

void TDCAVIPlay::play(int startFrame, int stopFrame, int repetitions)
{
    stop();
    if (!isOpen())
        return;
    m_sequencer.start(startFrame, stopFrame, repetitions);
    Q_EMIT started();
    startSound();
    m_timer.start(m_clip.periodMs());
    showCurrent();
}

void TDCAVIPlay::stop()
{
    m_timer.stop();
    if (!m_sequencer.active())
        return;
    m_sequencer.stop();
    endPlay();
}

void TDCAVIPlay::endPlay()
{
    stopSound();
    Q_EMIT stopped();
    showCurrent();
}

void TDCAVIPlay::seek(int frame)
{
    if (frame == m_sequencer.current())
        return;
    stop();
    m_sequencer.setCurrent(frame);
    showCurrent();
}

void TDCAVIPlay::tick()
{
    switch (m_sequencer.tick()) {
    case Avi::FrameSequencer::Tick::Finished:
        m_timer.stop();
        endPlay();
        return;
    case Avi::FrameSequencer::Tick::Restarted:
        startSound();
        break;
    case Avi::FrameSequencer::Tick::Advanced:
        break;
    }
    showCurrent();
}

void TDCAVIPlay::showCurrent()
{
    const int index = m_sequencer.current();
    if (isOpen() && index != m_frameIndex) {
        m_frame = toImage(m_clip.frame(index));
        m_frameIndex = index;
    }
    Q_EMIT frameChanged(index);
    update();
}

void TDCAVIPlay::startSound()
{
    stopSound();
    if (!m_audio || !m_playSound || !m_sequencer.active())
        return;
    if (!m_sink) {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        QAudioFormat format;
        format.setSampleRate(m_audio->sampleRate());
        format.setChannelCount(m_audio->channels());
        format.setSampleFormat(QAudioFormat::Int16);
        if (device.isNull() || !device.isFormatSupported(format))
            return; // no sound device: the clip plays silently
        m_sink = new QAudioSink(device, format, this);
        m_audioDevice = new TrackDevice(*m_audio, this);
    }
    const int rate = m_audio->sampleRate();
    m_audio->setRange(
        Avi::sampleForFrame(m_sequencer.current(), m_clip.scale(), m_clip.rate(), rate),
        Avi::sampleForFrame(std::int64_t(m_sequencer.stopFrame()) + 1, m_clip.scale(),
                            m_clip.rate(), rate));
    m_audioDevice->open(QIODevice::ReadOnly);
    m_sink->start(m_audioDevice);
}

void TDCAVIPlay::stopSound()
{
    if (m_sink)
        m_sink->stop();
    if (m_audioDevice)
        m_audioDevice->close();
}

QImage TDCAVIPlay::keyedImage(const QRect &target)
{
    if (m_keyedIndex == m_frameIndex && m_keyedSize == target.size())
        return m_keyed;
    QImage scaled =
        target.size() == m_frame.size()
            ? m_frame.copy()
            : m_frame.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled = scaled.convertToFormat(QImage::Format_ARGB32);
    std::vector<std::uint32_t> pixels(std::size_t(scaled.width()) * scaled.height());
    for (int y = 0; y < scaled.height(); ++y)
        std::memcpy(pixels.data() + std::size_t(y) * scaled.width(), scaled.constScanLine(y),
                    std::size_t(scaled.width()) * 4);
    Avi::keyOutBottomLeft(pixels, scaled.width(), scaled.height());
    for (int y = 0; y < scaled.height(); ++y)
        std::memcpy(scaled.scanLine(y), pixels.data() + std::size_t(y) * scaled.width(),
                    std::size_t(scaled.width()) * 4);
    m_keyed = scaled;
    m_keyedSize = target.size();
    m_keyedIndex = m_frameIndex;
    return m_keyed;
}

void TDCAVIPlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor colour = palette().color(QPalette::Window);
    if (!isOpen() || m_frame.isNull()) {
        painter.fillRect(rect(), colour);
        return;
    }
    const QRect target = Avi::frameLayout(size(), frameSize(), m_stretch, m_center);
    if (m_transparent) {
        // The keyed-out pixels are left unpainted, so the window's own
        // background shows through them, as it does around the frame.
        painter.drawImage(target.topLeft(), keyedImage(target));
        return;
    }
    painter.setClipRegion(QRegion(rect()).subtracted(target));
    painter.fillRect(rect(), colour);
    painter.setClipping(false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_stretch);
    painter.drawImage(target, m_frame);
}
