#include "tools/media/hd_recorder.h"

#include "shell/error_dialog.h"

#include <QAudioFormat>
#include <QAudioSource>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

QAudioFormat audioFormat(const Sound::CaptureFormat &f)
{
    QAudioFormat format;
    format.setSampleRate(f.sampleRate);
    format.setChannelCount(f.channels);
    format.setSampleFormat(f.bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return format;
}

QString sizeText(qint64 bytes)
{
    return QString::asprintf("%lld byte", static_cast<long long>(bytes));
}

// The longest a device may take to hand over the sound it captured before
// the stop; a device that owes more is closed with what it gave.
constexpr int FlushLimitMs = 5000;

} // namespace

THDRecorder::THDRecorder(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("HDRecorder"));
    setWindowTitle(QStringLiteral("HD Recoder"));

    m_driverBox = new QComboBox(this);
    m_driverBox->setObjectName(QStringLiteral("DriverBox"));
    m_formatBox = new QComboBox(this);
    m_formatBox->setObjectName(QStringLiteral("FormatBox"));
    m_fileName = new QLineEdit(QDir::homePath() + QStringLiteral("/test.wav"), this);
    m_fileName->setObjectName(QStringLiteral("FileNameEdit"));
    m_browse = new QPushButton(QStringLiteral("Browse"), this);
    m_browse->setObjectName(QStringLiteral("BrowseButton"));
    m_start = new QPushButton(QStringLiteral("&Start"), this);
    m_start->setObjectName(QStringLiteral("StartButton"));
    m_stop = new QPushButton(QStringLiteral("S&top"), this);
    m_stop->setObjectName(QStringLiteral("StopButton"));
    m_stop->setEnabled(false);
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    m_size = new QLabel(sizeText(0), this);
    m_size->setObjectName(QStringLiteral("SizeLabel"));

    auto *driverLabel = new QLabel(QStringLiteral("Driver:"), this);
    driverLabel->setBuddy(m_driverBox);
    auto *formatLabel = new QLabel(QStringLiteral("Format:"), this);
    formatLabel->setBuddy(m_formatBox);
    auto *fileLabel = new QLabel(QStringLiteral("File:"), this);
    fileLabel->setBuddy(m_fileName);

    auto *grid = new QGridLayout;
    grid->addWidget(driverLabel, 0, 0);
    grid->addWidget(m_driverBox, 0, 1, 1, 2);
    grid->addWidget(formatLabel, 1, 0);
    grid->addWidget(m_formatBox, 1, 1, 1, 2);
    grid->addWidget(fileLabel, 2, 0);
    grid->addWidget(m_fileName, 2, 1);
    grid->addWidget(m_browse, 2, 2);
    grid->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_size, 1);
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(440, 150);

    connect(m_driverBox, &QComboBox::currentIndexChanged, this, &THDRecorder::driverChanged);
    connect(m_browse, &QPushButton::clicked, this, &THDRecorder::browse);
    connect(m_start, &QPushButton::clicked, this, &THDRecorder::start);
    connect(m_stop, &QPushButton::clicked, this, &THDRecorder::stop);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    m_flushLimit.setSingleShot(true);
    m_flushLimit.setInterval(FlushLimitMs);
    connect(&m_flushLimit, &QTimer::timeout, this, &THDRecorder::finish);

    m_devices = QMediaDevices::audioInputs();
    for (const QAudioDevice &d : std::as_const(m_devices))
        m_driverBox->addItem(d.description());
    if (!m_devices.isEmpty())
        m_driverBox->setCurrentIndex(0);
}

THDRecorder::~THDRecorder()
{
    // Too late to wait for the device: the file keeps what it has handed over.
    m_closeWhenStopped = false;
    finish();
}

void THDRecorder::driverChanged(int index)
{
    m_formatBox->clear();
    m_formats.clear();
    if (index < 0 || index >= m_devices.size())
        return;
    const QAudioDevice &device = m_devices.at(index);
    for (const Sound::CaptureFormat &f : Sound::standardCaptureFormats()) {
        if (device.isFormatSupported(audioFormat(f))) {
            m_formats.push_back(f);
            m_formatBox->addItem(Sound::captureFormatName(f));
        }
    }
    m_formatBox->setCurrentIndex(m_formatBox->count() - 1);
}

void THDRecorder::start()
{
    finish();
    const int driver = m_driverBox->currentIndex();
    const int format = m_formatBox->currentIndex();
    if (driver < 0 || driver >= m_devices.size()) {
        fail(QStringLiteral("No sound capture device is available: nothing was recorded."));
        return;
    }
    if (format < 0 || std::size_t(format) >= m_formats.size()) {
        fail(QStringLiteral("The capture device offers no format to record in."));
        return;
    }
    const Sound::CaptureFormat chosen = m_formats[std::size_t(format)];
    // The device is opened before the file, so a device that fails leaves an
    // existing file as it was.
    m_source = new QAudioSource(m_devices.at(driver), audioFormat(chosen), this);
    m_input = m_source->start();
    if (!m_input || m_source->error() != QAudio::NoError) {
        fail(QStringLiteral("The capture device cannot be opened: nothing was recorded."));
        return;
    }
    if (!m_writer.create(m_fileName->text(), chosen.sampleRate, chosen.bits, chosen.channels)) {
        fail(m_writer.error());
        return;
    }
    m_format = chosen;
    m_written = 0;
    m_wanted = -1;
    m_clock.start();
    m_size->setText(sizeText(m_writer.fileSize()));
    setRecordingControls(true);
    connect(m_input, &QIODevice::readyRead, this, [this, take = m_take] {
        const bool written = capture();
        if (written && !flushed())
            return;
        // Finishing deletes the device, which is still sending this signal.
        QMetaObject::invokeMethod(
            this,
            [this, take, written] {
                if (take != m_take)
                    return;
                if (written)
                    finish();
                else
                    fail(m_writer.error());
            },
            Qt::QueuedConnection);
    });
}

qint64 THDRecorder::bytesFor(qint64 ms) const
{
    const qint64 blockAlign = qint64(m_format.channels) * (m_format.bits / 8);
    return ms * m_format.sampleRate / 1000 * blockAlign;
}

bool THDRecorder::capture()
{
    if (!m_input || !m_writer.isOpen())
        return true;
    QByteArray data = m_input->readAll();
    if (m_written == 0) {
        // A device may hand over at once what it held from before the start:
        // only the newest part, as long as the recording has run, is kept.
        const qint64 since = bytesFor(m_clock.elapsed());
        if (data.size() > since)
            data = data.right(since);
    }
    if (m_wanted >= 0)
        data.truncate(std::max<qint64>(0, m_wanted - m_written));
    if (data.isEmpty())
        return true;
    if (!m_writer.append(data.constData(), data.size())) {
        // Closing first completes the header of what did reach the disk.
        m_writer.close();
        return false;
    }
    m_written += data.size();
    const qint64 size = m_writer.fileSize();
    m_size->setText(sizeText(size));
    Q_EMIT bufferWritten(size);
    return true;
}

void THDRecorder::stop()
{
    if (!m_source || !m_writer.isOpen()) {
        finish();
        return;
    }
    if (m_wanted >= 0)
        return;
    // The file is to hold the time from the start to now; what the device
    // has not handed over yet is waited for.
    m_wanted = bytesFor(m_clock.elapsed());
    if (!capture()) {
        fail(m_writer.error());
        return;
    }
    if (flushed()) {
        finish();
        return;
    }
    m_stop->setEnabled(false);
    m_flushLimit.start();
}

void THDRecorder::finish()
{
    m_flushLimit.stop();
    ++m_take;
    const bool wasRecording = m_source != nullptr;
    QString error;
    if (m_writer.isOpen()) {
        if (m_wanted < 0)
            m_wanted = bytesFor(m_clock.elapsed());
        // What the device handed over before the stop.
        if (!capture())
            error = m_writer.error();
    }
    if (QAudioSource *source = std::exchange(m_source, nullptr)) {
        if (QIODevice *input = std::exchange(m_input, nullptr))
            disconnect(input, nullptr, this, nullptr);
        source->stop();
        delete source;
    }
    if (m_writer.isOpen()) {
        m_writer.close();
        m_size->setText(sizeText(m_writer.fileSize()));
    }
    m_wanted = -1;
    setRecordingControls(false);
    if (wasRecording)
        Q_EMIT stopped();
    if (!error.isEmpty())
        TErrorDialog::report({error, QStringLiteral("StopClick"), QStringLiteral("ERecordError")});
    if (std::exchange(m_closeWhenStopped, false))
        close();
}

void THDRecorder::fail(const QString &message)
{
    finish();
    TErrorDialog::report({message, QStringLiteral("StartClick"), QStringLiteral("ERecordError")});
}

void THDRecorder::browse()
{
    QFileDialog dialog(this, QStringLiteral("Browse"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("Wave (*.wav)"), QStringLiteral("All files (*.*)")});
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    dialog.selectFile(m_fileName->text());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_fileName->setText(dialog.selectedFiles().constFirst());
}

void THDRecorder::setRecordingControls(bool recording)
{
    m_start->setEnabled(!recording);
    m_driverBox->setEnabled(!recording);
    m_formatBox->setEnabled(!recording);
    m_browse->setEnabled(!recording);
    m_stop->setEnabled(recording);
    m_fileName->setReadOnly(recording);
    QPalette p = m_fileName->palette();
    p.setColor(QPalette::Base,
               recording ? palette().color(QPalette::Button) : palette().color(QPalette::Base));
    m_fileName->setPalette(p);
}

void THDRecorder::closeEvent(QCloseEvent *event)
{
    stop();
    if (recording()) {
        // The window goes once the device has handed over the rest.
        m_closeWhenStopped = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
