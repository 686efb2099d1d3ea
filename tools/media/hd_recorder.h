#pragma once

#include "tools/media/sound_file.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <vector>

class QAudioSource;
class QComboBox;
class QIODevice;
class QLabel;
class QLineEdit;
class QPushButton;

// "HD Recoder": records from a capture device straight into a wave file,
// showing the file's size as it grows.
class THDRecorder : public QWidget
{
    Q_OBJECT
public:
    explicit THDRecorder(QWidget *parent = nullptr);
    ~THDRecorder() override;

    void start(); // "&Start"
    // "S&top". The device may still hold sound from before the stop; the file
    // is closed once that has arrived (stopped() tells), so the recording
    // lasts as long as the time between start and stop.
    void stop();
    void browse();
    // True from the start until the file is closed.
    bool recording() const { return m_source != nullptr; }

Q_SIGNALS:
    // Emitted after each captured buffer reached the file.
    void bufferWritten(qint64 fileSize);
    // Emitted when a recording's file has been closed.
    void stopped();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void driverChanged(int index);
    bool capture();
    bool flushed() const { return m_wanted >= 0 && m_written >= m_wanted; }
    void finish();
    void fail(const QString &message);
    void setRecordingControls(bool recording);
    qint64 bytesFor(qint64 ms) const;

    QList<QAudioDevice> m_devices;
    std::vector<Sound::CaptureFormat> m_formats;
    Sound::WaveWriter m_writer;
    QAudioSource *m_source = nullptr;
    QIODevice *m_input = nullptr;
    // The recording's clock and how much sound it holds; the wanted length is
    // set by the stop (-1 until then).
    QElapsedTimer m_clock;
    Sound::CaptureFormat m_format;
    qint64 m_written = 0;
    qint64 m_wanted = -1;
    QTimer m_flushLimit;
    // Counts the recordings, so that work queued for one never touches the next.
    int m_take = 0;
    bool m_closeWhenStopped = false;

    QComboBox *m_driverBox = nullptr;
    QComboBox *m_formatBox = nullptr;
    QLineEdit *m_fileName = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_size = nullptr;
};
