#pragma once

// A private PulseAudio server for playback and recording tests: a null sink,
// a null source and a source that hears the sink, its runtime folder under the test's temporary
// folder, stopped when the object goes. Start it before anything asks Qt for audio devices: Qt
// connects to the server named in PULSE_SERVER once per process.

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace media_test {

class PulseServer
{
public:
    ~PulseServer() { stop(); }

    // Empty on success, else why the server could not be started.
    QString start(const QString &root)
    {
        const QString runtime = root + QStringLiteral("/pulse");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
        const QString socket = runtime + QStringLiteral("/native");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), root);
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime);
        env.insert(QStringLiteral("PULSE_STATE_PATH"), runtime);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // The server goes with the test, even when the test crashes.
        m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process.start(QStringLiteral("pulseaudio"),
                        {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
                         "--use-pid-file=no", "--log-target=stderr", "-L",
                         "module-native-protocol-unix socket=" + socket, "-L",
                         "module-null-sink sink_name=test_sink", "-L",
                         "module-null-source source_name=test_source", "-L",
                         // Qt lists no monitor sources: this one carries what the
                         // sink plays, so a recording can be checked.
                         "module-remap-source master=test_sink.monitor source_name=test_loop "
                         "source_properties=device.description=Loopback"});
        if (!m_process.waitForStarted(10000))
            return QStringLiteral("pulseaudio cannot be started: ") + m_process.errorString();
        // The server is ready once its socket exists.
        QDeadlineTimer deadline(20000);
        while (!QFileInfo::exists(socket)) {
            if (m_process.state() != QProcess::Running)
                return QStringLiteral("pulseaudio stopped: ") +
                       QString::fromLocal8Bit(m_process.readAll());
            if (deadline.hasExpired())
                return QStringLiteral("pulseaudio did not open its socket");
            m_process.waitForReadyRead(50);
        }
        qputenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
        qputenv("PULSE_RUNTIME_PATH", runtime.toLocal8Bit());
        return {};
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QProcess m_process;
};

} // namespace media_test
