#pragma once

#include "script_server.h"
#include "tools/ftp/ftp_client.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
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
        bool noRename = false; // RNFR and RNTO are refused
        int many = 0;          // made-up entries the folder "many" lists
    };

    static constexpr const char *kUser = "tester";
    static constexpr const char *kPassword = "s3cret-Pa55";

    FtpTestServer() = default;
    explicit FtpTestServer(Options options) : m_options(options) {}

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
        if (m_options.noRename)
            args << QStringLiteral("--no-rename");
        if (m_options.many > 0)
            args << QStringLiteral("--many") << QString::number(m_options.many);
        return m_server.start(args, error);
    }

    QString root() const { return m_root.path(); }
    QString caFile() const { return m_work.filePath(QStringLiteral("server-cert.pem")); }
    quint16 port() const { return m_server.port(); }
    // A folder for local files the test uploads or downloads.
    QString workDir() const { return m_work.path(); }

    FtpSettings settings() const
    {
        FtpSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.login = QLatin1String(kUser);
        s.password = QLatin1String(kPassword);
        s.port = port();
        s.protocol = m_options.tls ? FtpProtocol::FtpTls : FtpProtocol::Ftp;
        if (m_options.tls)
            s.caFile = caFile();
        return s;
    }

private:
    Options m_options;
    QTemporaryDir m_root;
    QTemporaryDir m_work;
    ScriptServer m_server;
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
