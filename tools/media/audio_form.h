#pragma once

#include "tools/media/sound_file.h"
#include "tools/media/sound_renderer.h"

#include <QMainWindow>
#include <QTimer>

#include <memory>

class QAction;
class QAudioSink;
class QCheckBox;
class QIODevice;
class QLabel;
class QPushButton;
class QSlider;

// "Audio": plays a wave file with pan, volume, frequency and position
// controls. The file is read with libsndfile and rendered by Sound::Renderer;
// the device only receives the finished samples.
class TAudioForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TAudioForm(QWidget *parent = nullptr);
    ~TAudioForm() override;

    // "&Open" with a file already chosen. False (with the error dialog) when
    // the file cannot be played.
    bool openFile(const QString &path);
    void openWithDialog(); // "&Open"
    void closeFile();      // "&Close"
    void play();           // "&Play"
    void pause();          // "Pa&use"
    void stop();           // "&Stop"

    bool isOpen() const { return m_renderer != nullptr; }
    std::int64_t positionBytes() const { return m_renderer ? m_renderer->positionBytes() : 0; }
    bool soundActive() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();
    void resetLabels();
    void setPlayingControls(bool open);
    void tick();
    void restartOutput();
    void applyFocusRule();

    std::unique_ptr<Sound::FileSource> m_source;
    std::unique_ptr<Sound::Renderer> m_renderer;
    QAudioSink *m_sink = nullptr;
    QIODevice *m_device = nullptr;
    QTimer m_timer;
    bool m_updating = false;

    QSlider *m_pan = nullptr;
    QSlider *m_volume = nullptr;
    QSlider *m_frequency = nullptr;
    QSlider *m_progress = nullptr;
    QLabel *m_panLabel = nullptr;
    QLabel *m_volumeLabel = nullptr;
    QLabel *m_frequencyLabel = nullptr;
    QLabel *m_progressLabel = nullptr;
    QLabel *m_bytesLabel = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_playButton = nullptr;
    QPushButton *m_pauseButton = nullptr;
    QPushButton *m_stopButton = nullptr;
    QCheckBox *m_looped = nullptr;
    QAction *m_globalFocus = nullptr;
};
