#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A test server written in Python (tests/tools/*_server.py) run for one test:
// it listens on 127.0.0.1 on a port the system picks and announces it with a
// first line "PORT n". Stopped when this goes.
class ScriptServer
{
public:
    ~ScriptServer() { stop(); }

    // Runs python3 with args; false with a reason when the server does not
    // come up.
    bool start(const QStringList &args, QString *error)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral(PAGELORN_PYTHON3), args);
        if (!m_process.waitForStarted(10000)) {
            *error = m_process.errorString();
            return false;
        }
        QByteArray out;
        while (!out.contains('\n')) {
            if (!m_process.waitForReadyRead(30000)) {
                *error = QStringLiteral("server did not start: ") +
                         QString::fromLocal8Bit(m_process.readAllStandardError());
                return false;
            }
            out += m_process.readAllStandardOutput();
        }
        const QByteArray line = out.left(out.indexOf('\n')).trimmed();
        if (!line.startsWith("PORT ")) {
            *error = QStringLiteral("unexpected server output: ") + QString::fromLocal8Bit(line);
            return false;
        }
        m_port = quint16(line.mid(5).toUInt());
        return m_port != 0;
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    quint16 port() const { return m_port; }

private:
    QProcess m_process;
    quint16 m_port = 0;
};
