#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "gui_helpers.h"
#include "gui_test_main.h"
#include "media_fixtures.h"
#include "pulse_server.h"
#include "shell/frame_form.h"
#include "tools/media/audio_form.h"
#include "tools/media/avi_main_form.h"
#include "tools/media/avi_player.h"
#include "tools/media/hd_recorder.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMediaDevices>
#include <QPushButton>
#include <QSlider>

using namespace media_test;
using namespace pagelorn_test;

namespace {

QStringList items(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// Collapses repeats: a frame shown twice in a row is one step.
QList<int> steps(const QList<int> &frames)
{
    QList<int> out;
    for (int f : frames)
        if (out.isEmpty() || out.last() != f)
            out << f;
    return out;
}

} // namespace

class TestMediaWindows : public QObject
{
    Q_OBJECT
private:
    PulseServer m_pulse;
    QTemporaryDir m_dir;
    QString m_clip;
    QString m_keyClip;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Playback and recording are tested for real: without a sound server
        // this test fails rather than passing on nothing.
        const QString error = m_pulse.start(xdgRoot().path());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(!QMediaDevices::defaultAudioOutput().isNull(), "Qt sees no sound output");
        QVERIFY2(QMediaDevices::audioInputs().size() >= 2, "Qt sees no capture devices");
        QString fixtureError;
        m_clip = makeGreyClip(m_dir.path(), &fixtureError);
        QVERIFY2(fixtureError.isEmpty(), qPrintable(fixtureError));
        m_keyClip = makeKeyClip(m_dir.path(), &fixtureError);
        QVERIFY2(fixtureError.isEmpty(), qPrintable(fixtureError));
    }

    void cleanupTestCase() { m_pulse.stop(); }

    void menuCommandsOpenTheWindows()
    {
        auto *frame = new TFrameForm;
        frame->show();
        TEditForm *doc = frame->start1();
        const struct
        {
            const char *command, *title;
        } cases[] = {
            {"AviPlayer", "AVI Player"}, {"Audio", "Audio"}, {"SoundRecorder", "HD Recoder"}};
        for (const auto &c : cases) {
            QAction *entry = doc->menuAction(QLatin1String(c.command));
            QVERIFY2(entry && entry->isEnabled(), c.command);
            entry->trigger();
            QWidget *window = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle() == QLatin1String(c.title))
                    window = w;
            QVERIFY2(window, c.title);
            QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
            window->close();
        }
        doc->editor()->clearModified();
        delete frame;
    }

    void aviLoadPlaysTheClipWithItsSound()
    {
        TAVI_MainForm w;
        w.show();
        auto *frameEdit = child<QLineEdit>(&w, "Edit2");
        QList<int> shown;
        connect(frameEdit, &QLineEdit::textChanged, this,
                [&shown](const QString &t) { shown << t.toInt(); });

        answerFileDialog(m_clip);
        child<QPushButton>(&w, "Load")->click();
        QCOMPARE(w.windowTitle(), QStringLiteral("AVI Player - ") + m_clip);
        const QStringList report = items(w.listBox());
        QCOMPARE(report.value(0), QStringLiteral("File information"));
        QVERIFY(report.contains(QStringLiteral("Video Stream")));
        QVERIFY(report.contains(QStringLiteral("Audio Stream")));
        TDCAVIPlay *player = w.player();
        QVERIFY(player->active());
        QCOMPARE(player->periodMs(), 100);
        QTRY_VERIFY_WITH_TIMEOUT(player->soundActive(), 5000);

        // "Play" loops the whole clip; Edit2 counts every frame.
        QTRY_VERIFY_WITH_TIMEOUT(shown.lastIndexOf(0) > shown.indexOf(19) && shown.indexOf(19) > 0,
                                 10000);
        const QList<int> s = steps(shown);
        for (qsizetype i = 1; i < s.size(); ++i)
            QCOMPARE(s[i], (s[i - 1] + 1) % ClipFrames);
        QCOMPARE(frameEdit->text(), QString::number(player->currentFrame()));

        child<QPushButton>(&w, "Stop")->click();
        QVERIFY(!player->active());
        QTRY_VERIFY(!player->soundActive());
        const QString stoppedAt = frameEdit->text();
        QTest::qWait(300);
        QCOMPARE(frameEdit->text(), stoppedAt);

        // "Info" appends another report; the first stays.
        const int lines = w.listBox()->count();
        child<QPushButton>(&w, "Info")->click();
        QCOMPARE(w.listBox()->count(), 2 * lines);
    }

    void aviRepetitionsRunTheRangeTwice()
    {
        TAVI_MainForm w;
        w.show();
        TDCAVIPlay *player = w.player();
        child<QCheckBox>(&w, "Sound")->setChecked(false);
        player->setFileName(m_clip);
        QList<int> frames;
        connect(player, &TDCAVIPlay::frameChanged, this, [&frames](int f) { frames << f; });
        QSignalSpy stopped(player, &TDCAVIPlay::stopped);
        QElapsedTimer clock;
        clock.start();
        player->play(2, 5, 2);
        QVERIFY(!player->soundActive());
        QVERIFY(stopped.wait(10000));
        QCOMPARE(steps(frames), (QList<int>{2, 3, 4, 5, 2, 3, 4, 5}));
        // Eight ticks of the clip's 100 ms period.
        QVERIFY2(clock.elapsed() >= 750, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!player->active());
        QCOMPARE(stopped.count(), 1);
    }

    void aviSeekClampsAndShowsTheFrame()
    {
        TAVI_MainForm w;
        w.resize(500, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.player()->setFileName(m_clip);
        auto *seekEdit = child<QLineEdit>(&w, "Edit1");
        auto *frameEdit = child<QLineEdit>(&w, "Edit2");
        auto *seek = child<QPushButton>(&w, "Seek");
        const struct
        {
            const char *typed, *shown;
        } cases[] = {{"7", "7"},   {"99", "19"}, {"-4", "0"},
                     {"abc", "0"}, {"", "0"},    {" 12 ", "12"}};
        for (const auto &c : cases) {
            seekEdit->setText(QLatin1String(c.typed));
            seek->click();
            QCOMPARE(frameEdit->text(), QLatin1String(c.shown));
        }
        // What is painted is the frame asked for.
        QTRY_VERIFY(w.player()->currentFrame() == 12);
        const QImage image = w.player()->grab().toImage();
        const QRect r = Avi::frameLayout(w.player()->size(), {ClipWidth, ClipHeight}, false, true);
        QVERIFY(qAbs(qGreen(image.pixel(r.center())) - greyOf(12)) <= 6);
        QVERIFY(!w.player()->active());
    }

    void aviTransparentKeysOutTheBottomLeftColour()
    {
        TAVI_MainForm w;
        w.resize(500, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.player()->setFileName(m_keyClip);
        w.player()->stop();
        onNextModal<QColorDialog>([](QColorDialog *dlg) {
            dlg->setCurrentColor(QColor(0, 0, 255));
            dlg->accept();
        });
        child<QPushButton>(&w, "TransparentColor")->click();

        const auto pixelAt = [&w](QPoint framePoint, bool stretch) {
            TDCAVIPlay *p = w.player();
            const QRect r = Avi::frameLayout(p->size(), p->frameSize(), stretch, true);
            const QPoint at(r.left() + framePoint.x() * r.width() / 16 + r.width() / 32,
                            r.top() + framePoint.y() * r.height() / 12 + r.height() / 24);
            return QColor(w.grab().toImage().pixel(p->mapTo(&w, at))).name();
        };
        const QString blue = QStringLiteral("#0000ff");
        const QPoint black(2, 10), white(7, 5), red(0, 0);
        // Opaque: the frame as it is, the chosen colour around it.
        QCOMPARE(pixelAt(black, false), QStringLiteral("#000000"));
        QCOMPARE(QColor(w.grab().toImage().pixel(w.player()->mapTo(&w, QPoint(1, 1)))).name(),
                 blue);
        child<QCheckBox>(&w, "Transparent")->setChecked(true);
        QCOMPARE(pixelAt(black, false), blue);
        QCOMPARE(pixelAt(white, false), QStringLiteral("#ffffff"));
        QCOMPARE(pixelAt(red, false), QStringLiteral("#ff0000"));
        child<QCheckBox>(&w, "Stretch")->setChecked(true);
        QCOMPARE(pixelAt(black, true), blue);
        QCOMPARE(pixelAt(white, true), QStringLiteral("#ffffff"));
    }

    void aviDamagedFilesAreReported()
    {
        TAVI_MainForm w;
        w.show();
        const QString text = writeFile("page.avi", "<html>no clip</html>");
        w.loadFile(text);
        const QStringList report = items(w.listBox());
        QCOMPARE(report.value(0), QStringLiteral("File information"));
        QVERIFY2(report.value(2).startsWith(QStringLiteral("Not an AVI file")),
                 qPrintable(report.join('|')));
        QVERIFY(report.last().startsWith(QStringLiteral("The clip cannot be played: ")));
        QVERIFY(!w.player()->isOpen());
        QVERIFY(!w.player()->active());
        // Seeking and playing an empty player do nothing.
        child<QLineEdit>(&w, "Edit1")->setText(QStringLiteral("5"));
        child<QPushButton>(&w, "Seek")->click();
        child<QPushButton>(&w, "Play")->click();
        QVERIFY(!w.player()->active());

        // A clip cut in half: the report says so and what is left plays.
        QFile f(m_clip);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString cut = writeFile("cut.avi", f.readAll().left(f.size() / 2));
        w.listBox()->clear();
        w.loadFile(cut);
        QVERIFY(items(w.listBox()).last().startsWith(QStringLiteral("The file is truncated")));
        QVERIFY(w.player()->active());
        w.player()->seek(19);
        QCOMPARE(child<QLineEdit>(&w, "Edit2")->text(), QStringLiteral("19"));
    }

    void audioPlaysToTheEndAndRewinds()
    {
        const QString path = m_dir.filePath("half.wav");
        QVERIFY(writeSound(path, 44100, 2, tone(44100, 2, 0.5, 440, 0.5)));
        TAudioForm f;
        f.show();
        auto *play = child<QPushButton>(&f, "PlayButton");
        auto *pause = child<QPushButton>(&f, "PauseButton");
        auto *stop = child<QPushButton>(&f, "StopButton");
        QVERIFY(!play->isEnabled() && !child<QCheckBox>(&f, "LoopedCheckBox")->isEnabled());
        QCOMPARE(child<QLabel>(&f, "ProgressLabel")->text(), QStringLiteral("Time"));

        answerFileDialog(path);
        f.openWithDialog();
        QCOMPARE(f.windowTitle(), QStringLiteral("Pagelorn 4 Profession Edition - half.wav"));
        QCOMPARE(child<QSlider>(&f, "ProgressTrackBar")->maximum(), 88200);
        QCOMPARE(child<QSlider>(&f, "FrequencyTrackBar")->value(), 44100);
        const struct
        {
            const char *label, *text;
        } labels[] = {{"PanLabel", "Pan: 0dB"},
                      {"VolumeLabel", "Volume: 0dB"},
                      {"FrequencyLabel", "Frequency: 44100Hz"},
                      {"ProgressLabel", "Time: 00:00:00"},
                      {"BytesLabel", "0 Bytes"}};
        for (const auto &l : labels)
            QCOMPARE(child<QLabel>(&f, l.label)->text(), QLatin1String(l.text));

        QElapsedTimer clock;
        clock.start();
        play->click();
        QVERIFY(!play->isEnabled() && pause->isEnabled() && stop->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(f.soundActive(), 5000);
        // At the end the player rewinds and offers "&Play" again.
        QTRY_VERIFY_WITH_TIMEOUT(play->isEnabled(), 10000);
        QVERIFY2(clock.elapsed() >= 450, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!pause->isEnabled() && !stop->isEnabled());
        QCOMPARE(f.positionBytes(), 0);
        QCOMPARE(child<QLabel>(&f, "BytesLabel")->text(), QStringLiteral("0 Bytes"));

        // The track bars drive the labels.
        child<QSlider>(&f, "PanTrackBar")->setValue(-20);
        child<QSlider>(&f, "VolumeTrackBar")->setValue(-7);
        child<QSlider>(&f, "FrequencyTrackBar")->setValue(22050);
        child<QSlider>(&f, "ProgressTrackBar")->setValue(44100);
        QCOMPARE(child<QLabel>(&f, "PanLabel")->text(), QStringLiteral("Pan: -20dB"));
        QCOMPARE(child<QLabel>(&f, "VolumeLabel")->text(), QStringLiteral("Volume: -7dB"));
        QCOMPARE(child<QLabel>(&f, "FrequencyLabel")->text(), QStringLiteral("Frequency: 22050Hz"));
        QCOMPARE(child<QLabel>(&f, "BytesLabel")->text(), QStringLiteral("44100 Bytes"));
        QCOMPARE(f.positionBytes(), 44100);

        f.closeFile();
        QCOMPARE(f.windowTitle(), QStringLiteral("Pagelorn 4 Profession Edition"));
        QVERIFY(!play->isEnabled());
        QCOMPARE(child<QLabel>(&f, "PanLabel")->text(), QStringLiteral("Pan"));
    }

    void audioPauseKeepsThePositionAndLoopingGoesOn()
    {
        const QString path = m_dir.filePath("long.wav");
        QVERIFY(writeSound(path, 22050, 1, tone(22050, 1, 3.0, 440, 0.5)));
        TAudioForm f;
        f.show();
        QVERIFY(f.openFile(path));
        child<QPushButton>(&f, "PlayButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(f.positionBytes() > 4410, 5000);
        child<QPushButton>(&f, "PauseButton")->click();
        const std::int64_t paused = f.positionBytes();
        QVERIFY(child<QPushButton>(&f, "PlayButton")->isEnabled());
        QTest::qWait(300);
        QCOMPARE(f.positionBytes(), paused);
        child<QPushButton>(&f, "PlayButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(f.positionBytes() > paused + 4410, 5000);
        child<QPushButton>(&f, "StopButton")->click();
        QCOMPARE(f.positionBytes(), 0);

        // Looped, the end of the file is not the end of the play.
        child<QCheckBox>(&f, "LoopedCheckBox")->setChecked(true);
        child<QSlider>(&f, "ProgressTrackBar")->setValue(int(2.9 * 22050 * 2));
        child<QPushButton>(&f, "PlayButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(f.positionBytes() < 22050, 5000);
        QVERIFY(child<QPushButton>(&f, "StopButton")->isEnabled());
        QVERIFY(f.soundActive());
    }

    void audioUnplayableFilesAreReported()
    {
        ErrorRecorder errors;
        TAudioForm f;
        f.show();
        QVERIFY(!f.openFile(writeFile("page.wav", "<html>no sound</html>")));
        QCOMPARE(errors.reports.size(), 1);
        QVERIFY2(errors.reports[0].message.startsWith(QStringLiteral("Cannot read \"page.wav\"")),
                 qPrintable(errors.reports[0].message));
        // Open closed the window's file first, which gives the bare title.
        QCOMPARE(f.windowTitle(), QStringLiteral("Pagelorn 4 Profession Edition"));
        QVERIFY(!f.isOpen());
        QVERIFY(!child<QPushButton>(&f, "PlayButton")->isEnabled());
    }

    void recorderRecordsWhatIsPlayed()
    {
        THDRecorder r;
        r.show();
        auto *drivers = child<QComboBox>(&r, "DriverBox");
        auto *formats = child<QComboBox>(&r, "FormatBox");
        auto *fileName = child<QLineEdit>(&r, "FileNameEdit");
        auto *start = child<QPushButton>(&r, "StartButton");
        auto *stop = child<QPushButton>(&r, "StopButton");
        auto *size = child<QLabel>(&r, "SizeLabel");
        QCOMPARE(fileName->text(), QDir::homePath() + QStringLiteral("/test.wav"));
        QCOMPARE(size->text(), QStringLiteral("0 byte"));
        QVERIFY(!stop->isEnabled());
        QCOMPARE(formats->currentIndex(), formats->count() - 1);
        QCOMPARE(formats->currentText(), QStringLiteral("48000Hz 16bit Stereo"));

        // The loopback source hears what the audio player plays.
        const int monitor = drivers->findText(QStringLiteral("Loopback"));
        QVERIFY2(monitor >= 0, "no loopback source");
        drivers->setCurrentIndex(monitor);
        formats->setCurrentIndex(formats->findText(QStringLiteral("44100Hz 16bit Stereo")));
        const QString path = m_dir.filePath("take.wav");
        fileName->setText(path);

        const QString tonePath = m_dir.filePath("tone.wav");
        QVERIFY(writeSound(tonePath, 44100, 2, tone(44100, 2, 1.0, 1000, 0.5)));
        TAudioForm player;
        QVERIFY(player.openFile(tonePath));
        child<QCheckBox>(&player, "LoopedCheckBox")->setChecked(true);
        child<QPushButton>(&player, "PlayButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(player.soundActive(), 5000);

        QSignalSpy written(&r, &THDRecorder::bufferWritten);
        start->click();
        QVERIFY(r.recording());
        QVERIFY(!start->isEnabled() && stop->isEnabled() && !drivers->isEnabled() &&
                !formats->isEnabled() && !child<QPushButton>(&r, "BrowseButton")->isEnabled());
        QVERIFY(fileName->isReadOnly());
        // Half a second of sound, the size label following the file.
        QTRY_VERIFY_WITH_TIMEOUT(
            !written.isEmpty() && written.last().at(0).toLongLong() > 44 + 88200, 10000);
        QCOMPARE(size->text(), QStringLiteral("%1 byte").arg(written.last().at(0).toLongLong()));
        QSignalSpy stopped(&r, &THDRecorder::stopped);
        stop->click();
        QVERIFY(stopped.count() == 1 || stopped.wait(10000));
        child<QPushButton>(&player, "StopButton")->click();
        QVERIFY(!r.recording());
        QVERIFY(start->isEnabled() && !stop->isEnabled() && drivers->isEnabled());
        QVERIFY(!fileName->isReadOnly());
        QCOMPARE(size->text(), QStringLiteral("%1 byte").arg(QFileInfo(path).size()));

        const SoundInfo take = readSound(path);
        QVERIFY(take.ok);
        QCOMPARE(take.rate, 44100);
        QCOMPARE(take.channels, 2);
        QCOMPARE(take.subtype, int(SF_FORMAT_PCM_16));
        QVERIFY(take.frames >= 22050);
        QVERIFY2(rms(take.samples) > 0.1, qPrintable(QString::number(rms(take.samples))));

        // A second take in another format replaces the first.
        formats->setCurrentIndex(formats->findText(QStringLiteral("11025Hz 8bit Mono")));
        written.clear();
        start->click();
        QVERIFY(written.wait(10000));
        stopped.clear();
        stop->click();
        QVERIFY(stopped.count() == 1 || stopped.wait(10000));
        const SoundInfo second = readSound(path);
        QVERIFY(second.ok);
        QCOMPARE(second.rate, 11025);
        QCOMPARE(second.channels, 1);
        QCOMPARE(second.subtype, int(SF_FORMAT_PCM_U8));
    }

    // The file holds the whole time between "&Start" and "S&top": what the
    // device still buffers at the stop reaches the file before it is closed.
    void recorderFileLastsFromStartToStop_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("byClosing");
        // The null source hands over a burst from before the start; the
        // sink's monitor hands the sound over late.
        QTest::newRow("null source") << QStringLiteral("Null Input") << false << false;
        QTest::newRow("monitor of a playing sink") << QStringLiteral("Loopback") << true << false;
        QTest::newRow("window closed") << QStringLiteral("Loopback") << true << true;
    }

    void recorderFileLastsFromStartToStop()
    {
        QFETCH(QString, driver);
        QFETCH(bool, playing);
        QFETCH(bool, byClosing);
        TAudioForm player;
        if (playing) {
            const QString tonePath = m_dir.filePath("tone.wav");
            QVERIFY(writeSound(tonePath, 44100, 2, tone(44100, 2, 1.0, 1000, 0.5)));
            QVERIFY(player.openFile(tonePath));
            child<QCheckBox>(&player, "LoopedCheckBox")->setChecked(true);
            child<QPushButton>(&player, "PlayButton")->click();
            QTRY_VERIFY_WITH_TIMEOUT(player.soundActive(), 5000);
        }
        THDRecorder r;
        r.show();
        auto *drivers = child<QComboBox>(&r, "DriverBox");
        drivers->setCurrentIndex(drivers->findText(driver));
        QVERIFY(drivers->currentIndex() >= 0);
        auto *formats = child<QComboBox>(&r, "FormatBox");
        formats->setCurrentIndex(formats->findText(QStringLiteral("44100Hz 16bit Stereo")));
        QVERIFY(formats->currentIndex() >= 0);
        const QString path = m_dir.filePath("length.wav");
        child<QLineEdit>(&r, "FileNameEdit")->setText(path);
        QSignalSpy written(&r, &THDRecorder::bufferWritten);

        QElapsedTimer clock;
        clock.start();
        child<QPushButton>(&r, "StartButton")->click();
        const qint64 started = clock.elapsed();
        QVERIFY(r.recording());
        // A second and a half of sound, well past the first buffers, so that
        // a loss or a surplus at either end would show.
        QTRY_VERIFY_WITH_TIMEOUT(
            !written.isEmpty() && written.last().at(0).toLongLong() > 44 + 264600, 10000);
        QSignalSpy closed(&r, &THDRecorder::stopped);
        const qint64 stopping = clock.elapsed();
        if (byClosing)
            r.close();
        else
            child<QPushButton>(&r, "StopButton")->click();
        const qint64 stopped = clock.elapsed();
        // The file closes once the device handed over the sound up to the stop.
        QVERIFY(closed.count() == 1 || closed.wait(10000));
        QVERIFY(!r.recording());
        QCOMPARE(r.isVisible(), !byClosing);

        const SoundInfo take = readSound(path);
        QVERIFY(take.ok);
        const qint64 recordedMs = take.frames * 1000 / take.rate;
        const QString times = QStringLiteral("recorded %1 ms, start took %2 ms, stop at %3-%4 ms")
                                  .arg(recordedMs)
                                  .arg(started)
                                  .arg(stopping)
                                  .arg(stopped);
        QVERIFY2(recordedMs >= stopping - started - 100, qPrintable(times));
        QVERIFY2(recordedMs <= stopped + 100, qPrintable(times));
    }

    void recorderReportsAFileItCannotCreate()
    {
        ErrorRecorder errors;
        THDRecorder r;
        child<QLineEdit>(&r, "FileNameEdit")->setText(m_dir.filePath("no/such/folder/x.wav"));
        child<QPushButton>(&r, "StartButton")->click();
        QCOMPARE(errors.reports.size(), 1);
        QVERIFY2(errors.reports[0].message.startsWith(QStringLiteral("Cannot create")),
                 qPrintable(errors.reports[0].message));
        QVERIFY(!r.recording());
        QVERIFY(child<QPushButton>(&r, "StartButton")->isEnabled());
    }
};

PAGELORN_GUI_TEST_MAIN(TestMediaWindows)
#include "media_windows_test.moc"
