#pragma once

#include "tools/ftp/ftp_client.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

// Runs tests/tools/ftp_server.py (pyftpdlib) on 127.0.0.1 on a port the
// system picks, serving a temporary root, and stops it when it goes.
class FtpTestServer
{
public:
    struct Options
    {
        bool tls = false;
        bool listOnly = false; // no MLSD: the client must read LIST
        int throttle = 0;      // bytes per second on data connections
    };

    static constexpr const char *kUser = "tester";
    static constexpr const char *kPassword = "s3cret-Pa55";

    FtpTestServer() = default;
    explicit FtpTestServer(Options options) : m_options(options) {}

    ~FtpTestServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    // Starts the server; false with a reason when it does not come up.
    bool start(QString *error)
    {
        if (!m_root.isValid() || !m_work.isValid()) {
            *error = QStringLiteral("no temporary folder");
            return false;
        }
        QStringList args = {QStringLiteral(PAGELORN_FTP_SERVER_SCRIPT),
                            QStringLiteral("--root"),
                            m_root.path(),
                            QStringLiteral("--user"),
                            QLatin1String(kUser),
                            QStringLiteral("--password"),
                            QLatin1String(kPassword)};
        if (m_options.tls)
            args << QStringLiteral("--tls") << caFile();
        if (m_options.listOnly)
            args << QStringLiteral("--no-mlsd");
        if (m_options.throttle > 0)
            args << QStringLiteral("--throttle") << QString::number(m_options.throttle);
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

    QString root() const { return m_root.path(); }
    QString caFile() const { return m_work.filePath(QStringLiteral("server-cert.pem")); }
    quint16 port() const { return m_port; }
    // A folder for local files the test uploads or downloads.
    QString workDir() const { return m_work.path(); }

    FtpSettings settings() const
    {
        FtpSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.login = QLatin1String(kUser);
        s.password = QLatin1String(kPassword);
        s.port = m_port;
        s.tls = m_options.tls;
        if (m_options.tls)
            s.caFile = caFile();
        return s;
    }

private:
    Options m_options;
    QTemporaryDir m_root;
    QTemporaryDir m_work;
    QProcess m_process;
    quint16 m_port = 0;
};

// Spins the event loop until done() holds or the time is up.
inline bool waitUntil(const std::function<bool()> &done, int timeoutMs = 30000)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(10);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

inline bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}
