#include "gui_helpers.h"
#include "gui_test_main.h"
#include "media_fixtures.h"
#include "tools/media/audio_form.h"
#include "tools/media/avi_main_form.h"
#include "tools/media/avi_player.h"
#include "tools/media/hd_recorder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QPushButton>
#include <QSlider>

using namespace media_test;
using namespace pagelorn_test;

// The machine has no sound server at all: every window says so and stays usable.
class TestMediaNoDevice : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        // A server that does not exist, and no starting one on demand.
        const QString config = m_dir.filePath("client.conf");
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("autospawn = no\n");
        f.close();
        qputenv("PULSE_CLIENTCONFIG", config.toLocal8Bit());
        qputenv("PULSE_SERVER", ("unix:" + m_dir.filePath("none/native")).toLocal8Bit());
        QVERIFY2(QMediaDevices::audioOutputs().isEmpty() && QMediaDevices::audioInputs().isEmpty(),
                 "sound devices are visible although no server runs");
    }

    void recorderSaysThereIsNoDevice()
    {
        ErrorRecorder errors;
        THDRecorder r;
        QCOMPARE(r.findChild<QComboBox *>("DriverBox")->count(), 0);
        QCOMPARE(r.findChild<QComboBox *>("FormatBox")->count(), 0);
        r.findChild<QPushButton *>("StartButton")->click();
        QCOMPARE(errors.reports.size(), 1);
        QCOMPARE(errors.reports[0].message,
                 QStringLiteral("No sound capture device is available: nothing was recorded."));
        QVERIFY(!QFileInfo::exists(r.findChild<QLineEdit *>("FileNameEdit")->text()));
        QVERIFY(r.findChild<QPushButton *>("StartButton")->isEnabled());
        QVERIFY(!r.recording());
    }

    void audioPlayerOpensTheFileAndSaysItCannotBeHeard()
    {
        const QString path = m_dir.filePath("tone.wav");
        QVERIFY(writeSound(path, 8000, 1, tone(8000, 1, 0.5, 440, 0.5)));
        TAudioForm f;
        f.show();
        QVERIFY(f.openFile(path));
        auto *message = f.findChild<QLabel *>("MessageLabel");
        QVERIFY(message->isVisible());
        QVERIFY(message->text().startsWith(QStringLiteral("No sound output device")));
        auto *play = f.findChild<QPushButton *>("PlayButton");
        play->click();
        QVERIFY(play->isEnabled());
        QVERIFY(!f.soundActive());
        f.findChild<QSlider *>("PanTrackBar")->setValue(10);
        QCOMPARE(f.findChild<QLabel *>("PanLabel")->text(), QStringLiteral("Pan: 10dB"));
        f.closeFile();
        QVERIFY(!message->isVisible());
    }

    void aviPlaysWithoutSound()
    {
        QString error;
        const QString clip = makeGreyClip(m_dir.path(), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        TAVI_MainForm w;
        w.show();
        QSignalSpy frames(w.player(), &TDCAVIPlay::frameChanged);
        w.loadFile(clip);
        QVERIFY(w.player()->active());
        QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 4, 5000);
        QVERIFY(!w.player()->soundActive());
    }
};

PAGELORN_GUI_TEST_MAIN(TestMediaNoDevice)
#include "media_no_device_test.moc"
