#pragma once

#include "tools/media/avi_clip.h"
#include "tools/media/avi_playback.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>

class QAudioSink;
class QIODevice;

// Plays an AVI clip: FFmpeg decodes the frames, the clip's own frame period
// paces them, and the sound goes to the default audio output in step with
// the frame range (restarted with every repetition).
class TDCAVIPlay : public QWidget
{
    Q_OBJECT
public:
    explicit TDCAVIPlay(QWidget *parent = nullptr);
    ~TDCAVIPlay() override;

    // Opens the file (nothing happens when the name is unchanged). A file
    // that cannot be played leaves the player empty; openError() says why.
    void setFileName(const QString &path);
    QString fileName() const { return m_fileName; }
    QString openError() const { return m_openError; }
    bool isOpen() const { return m_clip.isOpen(); }

    bool active() const { return m_sequencer.active(); }
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }
    bool center() const { return m_center; }
    void setCenter(bool on);
    bool stretch() const { return m_stretch; }
    void setStretch(bool on);
    bool transparent() const { return m_transparent; }
    void setTransparent(bool on);
    bool playSound() const { return m_playSound; }
    void setPlaySound(bool on);
    int startFrame() const { return m_startFrame; }
    void setStartFrame(int frame) { m_startFrame = m_sequencer.clamp(frame); }
    int stopFrame() const { return m_stopFrame; }
    void setStopFrame(int frame) { m_stopFrame = m_sequencer.clamp(frame); }
    int repetitions() const { return m_repetitions; }
    void setRepetitions(int count) { m_repetitions = std::max(count, 0); }

    int frameCount() const { return m_sequencer.frameCount(); }
    int currentFrame() const { return m_sequencer.current(); }
    int periodMs() const { return m_clip.periodMs(); }
    QSize frameSize() const { return {m_clip.width(), m_clip.height()}; }
    // True while the clip's sound is being played.
    bool soundActive() const;

    void play(int startFrame, int stopFrame, int repetitions);
    void stop();
    void seek(int frame);
    void close();

Q_SIGNALS:
    void opened();
    void closed();
    void started();
    void stopped();
    void frameChanged(int frame);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void tick();
    void endPlay();
    void showCurrent();
    void startSound();
    void stopSound();
    QImage keyedImage(const QRect &target);

    Avi::Clip m_clip;
    Avi::FrameSequencer m_sequencer;
    std::unique_ptr<Avi::AudioTrack> m_audio;
    QAudioSink *m_sink = nullptr;
    QIODevice *m_audioDevice = nullptr;
    QTimer m_timer;
    QString m_fileName;
    QString m_openError;
    QImage m_frame;
    QImage m_keyed; // the last transparent rendering, reused while frame and size hold
    QSize m_keyedSize;
    int m_frameIndex = -1;
    int m_keyedIndex = -1;
    bool m_autoSize = true;
    bool m_center = true;
    bool m_stretch = false;
    bool m_transparent = true;
    bool m_playSound = true;
    int m_startFrame = 0;
    int m_stopFrame = 0;
    int m_repetitions = 0;
};
