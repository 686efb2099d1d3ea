#include "tools/media/audio_form.h"

#include "shell/error_dialog.h"
#include "shell/maker.h"

#include <QAction>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaDevices>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr int OutputRate = 44100;
// The window's caption until a file is opened; from then on the caption
// carries the application's title.
const QString AudioCaption = QStringLiteral("Audio");

QString applicationTitle()
{
    return QString::fromLatin1(Maker::ApplicationTitle);
}

// Feeds the renderer's output to the sink as it asks for it.
class RendererDevice : public QIODevice
{
public:
    RendererDevice(Sound::Renderer &renderer, QObject *parent)
        : QIODevice(parent), m_renderer(renderer)
    {
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        return 4 * m_renderer.render(reinterpret_cast<std::int16_t *>(data), maxSize / 4);
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    Sound::Renderer &m_renderer;
};

QSlider *trackBar(QWidget *parent, const char *name, int min, int max, int value)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(min, max);
    s->setValue(value);
    s->setEnabled(false);
    return s;
}

} // namespace

TAudioForm::TAudioForm(QWidget *parent) : QMainWindow(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("AudioForm"));
    setWindowTitle(AudioCaption);

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open"), this, &TAudioForm::openWithDialog);
    file->addAction(QStringLiteral("&Close"), this, &TAudioForm::closeFile);
    file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    QMenu *option = menuBar()->addMenu(QStringLiteral("&Option"));
    m_globalFocus = option->addAction(QStringLiteral("&GlobalFocus"));
    m_globalFocus->setCheckable(true);
    m_globalFocus->setChecked(true);
    connect(m_globalFocus, &QAction::toggled, this, &TAudioForm::applyFocusRule);

    auto *central = new QWidget(this);
    m_pan = trackBar(central, "PanTrackBar", -40, 40, 0);
    m_volume = trackBar(central, "VolumeTrackBar", -40, 0, 0);
    m_frequency = trackBar(central, "FrequencyTrackBar", 4410, 44100, 4410);
    m_frequency->setPageStep(1100);
    m_progress = trackBar(central, "ProgressTrackBar", 0, 0, 0);
    const auto label = [central](const char *name, QSlider *buddy) {
        auto *l = new QLabel(central);
        l->setObjectName(QLatin1String(name));
        if (buddy)
            l->setBuddy(buddy);
        return l;
    };
    m_panLabel = label("PanLabel", m_pan);
    m_volumeLabel = label("VolumeLabel", m_volume);
    m_frequencyLabel = label("FrequencyLabel", m_frequency);
    m_progressLabel = label("ProgressLabel", m_progress);
    m_bytesLabel = label("BytesLabel", nullptr);
    m_message = label("MessageLabel", nullptr);
    m_message->setWordWrap(true);
    m_message->hide();

    m_playButton = new QPushButton(QStringLiteral("&Play"), central);
    m_pauseButton = new QPushButton(QStringLiteral("Pa&use"), central);
    m_stopButton = new QPushButton(QStringLiteral("&Stop"), central);
    m_looped = new QCheckBox(QStringLiteral("&Looped"), central);
    m_playButton->setObjectName(QStringLiteral("PlayButton"));
    m_pauseButton->setObjectName(QStringLiteral("PauseButton"));
    m_stopButton->setObjectName(QStringLiteral("StopButton"));
    m_looped->setObjectName(QStringLiteral("LoopedCheckBox"));

    auto *grid = new QGridLayout;
    int row = 0;
    for (auto [l, s] :
         {std::pair{m_panLabel, m_pan}, std::pair{m_volumeLabel, m_volume},
          std::pair{m_frequencyLabel, m_frequency}, std::pair{m_progressLabel, m_progress}}) {
        grid->addWidget(l, row, 0);
        grid->addWidget(s, row++, 1);
    }
    grid->addWidget(m_bytesLabel, row, 1);
    grid->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_playButton);
    buttons->addWidget(m_pauseButton);
    buttons->addWidget(m_stopButton);
    buttons->addWidget(m_looped);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(central);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addWidget(m_message);
    setCentralWidget(central);
    resize(420, 230);

    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &TAudioForm::tick);
    connect(m_playButton, &QPushButton::clicked, this, &TAudioForm::play);
    connect(m_pauseButton, &QPushButton::clicked, this, &TAudioForm::pause);
    connect(m_stopButton, &QPushButton::clicked, this, &TAudioForm::stop);
    connect(m_looped, &QCheckBox::toggled, this, [this](bool on) {
        if (m_renderer)
            m_renderer->setLooping(on);
    });
    const auto moved = [this](QSlider *slider, auto apply) {
        connect(slider, &QSlider::valueChanged, this, [this, apply](int value) {
            if (m_updating || !m_renderer)
                return;
            apply(value);
            refresh();
        });
    };
    moved(m_pan, [this](int v) { m_renderer->setPan(v * 100); });
    moved(m_volume, [this](int v) { m_renderer->setVolume(v * 100); });
    moved(m_frequency, [this](int v) { m_renderer->setFrequency(v); });
    moved(m_progress, [this](int v) {
        m_renderer->setPositionBytes(v);
        restartOutput();
    });

    setPlayingControls(false);
    resetLabels();
}

TAudioForm::~TAudioForm()
{
    closeFile();
}

void TAudioForm::openWithDialog()
{
    QFileDialog dialog(this, QStringLiteral("Open"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Wave (*.wav)"), QStringLiteral("All files (*.*)")});
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        openFile(dialog.selectedFiles().constFirst());
}

bool TAudioForm::openFile(const QString &path)
{
    closeFile();
    auto source = std::make_unique<Sound::FileSource>();
    if (!source->open(path)) {
        TErrorDialog::report(
            {source->error(), QStringLiteral("Open"), QStringLiteral("ESoundFileError")});
        return false;
    }
    m_source = std::move(source);
    m_renderer = std::make_unique<Sound::Renderer>(*m_source, OutputRate);
    m_renderer->setLooping(m_looped->isChecked());
    setWindowTitle(applicationTitle() + QStringLiteral(" - ") + QFileInfo(path).fileName());

    m_message->hide();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleRate(OutputRate);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isNull() || !device.isFormatSupported(format)) {
        m_message->setText(QStringLiteral("No sound output device is available: the file "
                                          "cannot be heard."));
        m_message->show();
    } else {
        m_sink = new QAudioSink(device, format, this);
        // A fifth of a second: short enough for the controls to act at once.
        m_sink->setBufferSize(OutputRate * 4 / 5);
        m_device = new RendererDevice(*m_renderer, this);
        connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::IdleState && m_renderer && m_renderer->atEnd())
                tick();
        });
    }
    setPlayingControls(true);
    m_updating = true;
    m_pan->setValue(m_renderer->pan() / 100);
    m_volume->setValue(m_renderer->volume() / 100);
    m_frequency->setValue(m_renderer->frequency());
    const auto length = int(std::min<std::int64_t>(m_renderer->lengthBytes(), INT_MAX));
    m_progress->setRange(0, length);
    m_progress->setPageStep(std::max(length / 25, 1));
    m_updating = false;
    applyFocusRule();
    refresh();
    return true;
}

void TAudioForm::closeFile()
{
    m_timer.stop();
    if (m_sink)
        m_sink->stop();
    delete m_sink;
    m_sink = nullptr;
    delete m_device;
    m_device = nullptr;
    m_renderer.reset();
    m_source.reset();
    // A message about the closed file no longer holds.
    m_message->hide();
    setWindowTitle(applicationTitle());
    setPlayingControls(false);
    resetLabels();
}

bool TAudioForm::soundActive() const
{
    return m_sink && m_sink->state() == QAudio::ActiveState;
}

void TAudioForm::play()
{
    if (!m_renderer)
        return;
    if (!m_sink) {
        m_message->setText(QStringLiteral("No sound output device is available: the file "
                                          "cannot be heard."));
        m_message->show();
        return;
    }
    if (m_renderer->atEnd())
        m_renderer->setPositionBytes(0);
    if (m_sink->state() == QAudio::SuspendedState) {
        m_sink->resume();
    } else {
        m_device->open(QIODevice::ReadOnly);
        m_sink->start(m_device);
    }
    if (m_sink->error() == QAudio::OpenError) {
        m_message->setText(QStringLiteral("The sound output device cannot be opened."));
        m_message->show();
        return;
    }
    m_playButton->setEnabled(false);
    m_pauseButton->setEnabled(true);
    m_stopButton->setEnabled(true);
    m_timer.start();
}

void TAudioForm::pause()
{
    if (m_sink && m_sink->state() == QAudio::ActiveState)
        m_sink->suspend();
    m_playButton->setEnabled(true);
    m_pauseButton->setEnabled(false);
    m_stopButton->setEnabled(false);
    m_timer.stop();
    refresh();
}

void TAudioForm::stop()
{
    if (m_sink)
        m_sink->stop();
    if (m_device)
        m_device->close();
    if (m_renderer)
        m_renderer->setPositionBytes(0);
    m_playButton->setEnabled(m_renderer != nullptr);
    m_pauseButton->setEnabled(false);
    m_stopButton->setEnabled(false);
    m_timer.stop();
    refresh();
}

void TAudioForm::tick()
{
    if (!m_renderer)
        return;
    const bool finished =
        m_renderer->atEnd() && (!m_sink || m_sink->state() != QAudio::ActiveState);
    if (finished && m_timer.isActive())
        stop();
    else
        refresh();
}

void TAudioForm::restartOutput()
{
    // Drops what the device still holds from the old position.
    if (m_sink && m_sink->state() == QAudio::ActiveState) {
        m_sink->stop();
        m_device->close();
        m_device->open(QIODevice::ReadOnly);
        m_sink->start(m_device);
    }
}

void TAudioForm::applyFocusRule()
{
    // Without global focus the sound is heard only while this window is active.
    if (m_sink)
        m_sink->setVolume(m_globalFocus->isChecked() || isActiveWindow() ? 1.0 : 0.0);
}

void TAudioForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange)
        applyFocusRule();
    QMainWindow::changeEvent(event);
}

void TAudioForm::setPlayingControls(bool open)
{
    for (QWidget *w : {static_cast<QWidget *>(m_pan), static_cast<QWidget *>(m_volume),
                       static_cast<QWidget *>(m_frequency), static_cast<QWidget *>(m_progress),
                       static_cast<QWidget *>(m_looped), static_cast<QWidget *>(m_playButton)})
        w->setEnabled(open);
    m_pauseButton->setEnabled(false);
    m_stopButton->setEnabled(false);
}

void TAudioForm::resetLabels()
{
    m_panLabel->setText(QStringLiteral("Pan"));
    m_volumeLabel->setText(QStringLiteral("Volume"));
    m_frequencyLabel->setText(QStringLiteral("Frequency"));
    m_progressLabel->setText(QStringLiteral("Time"));
    m_bytesLabel->setText(QStringLiteral("Bytes"));
}

void TAudioForm::refresh()
{
    if (!m_renderer)
        return;
    m_panLabel->setText(QString::asprintf("Pan: %ddB", m_renderer->pan() / 100));
    m_volumeLabel->setText(QString::asprintf("Volume: %ddB", m_renderer->volume() / 100));
    m_frequencyLabel->setText(QString::asprintf("Frequency: %dHz", m_renderer->frequency()));
    const std::int64_t position = m_renderer->positionBytes();
    m_progressLabel->setText(Sound::timeLabel(position, m_renderer->format()));
    m_bytesLabel->setText(QString::asprintf("%lld Bytes", static_cast<long long>(position)));
    m_updating = true;
    m_progress->setValue(int(std::min<std::int64_t>(position, INT_MAX)));
    m_updating = false;
}
