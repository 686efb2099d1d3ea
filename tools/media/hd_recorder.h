#pragma once

#include "tools/media/sound_file.h"

#include <QAudioDevice>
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
    void stop();  // "S&top"
    void browse();
    bool recording() const { return m_source != nullptr; }

Q_SIGNALS:
    // Emitted after each captured buffer reached the file.
    void bufferWritten(qint64 fileSize);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void driverChanged(int index);
    void capture();
    void fail(const QString &message);
    void setRecordingControls(bool recording);

    QList<QAudioDevice> m_devices;
    std::vector<Sound::CaptureFormat> m_formats;
    Sound::WaveWriter m_writer;
    QAudioSource *m_source = nullptr;
    QIODevice *m_input = nullptr;

    QComboBox *m_driverBox = nullptr;
    QComboBox *m_formatBox = nullptr;
    QLineEdit *m_fileName = nullptr;
    QPushButton *m_browse = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_size = nullptr;
};
