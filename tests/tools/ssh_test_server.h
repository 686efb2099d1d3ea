#pragma once

#include "tools/ftp/ftp_client.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

// Runs OpenSSH's sshd for one test on 127.0.0.1 on a free port, with a host
// key, a user key (locked by a passphrase) and a known_hosts file made for
// it, and stops it when it goes. The server logs in the user the test runs
// as, by that key, and, when started with a throw-away account, by password.
class SshTestServer
{
public:
    static constexpr const char *kPassphrase = "key-Pa55phrase";

    ~SshTestServer() { stop(); }

    bool start(QString *error)
    {
        if (!m_work.isValid() || !m_root.isValid()) {
            *error = QStringLiteral("no temporary folder");
            return false;
        }
        if (!run(QStringLiteral("ssh-keygen"),
                 {"-q", "-t", "ed25519", "-N", "", "-f", path("host_key")}, error) ||
            !run(QStringLiteral("ssh-keygen"),
                 {"-q", "-t", "ed25519", "-N", "", "-f", path("other_host_key")}, error) ||
            !run(QStringLiteral("ssh-keygen"),
                 {"-q", "-t", "ed25519", "-N", QLatin1String(kPassphrase), "-f", path("user_key")},
                 error) ||
            !run(QStringLiteral("ssh-keygen"),
                 {"-q", "-t", "ed25519", "-N", "", "-f", path("stranger_key")}, error))
            return false;
        QFile::copy(path("user_key.pub"), path("authorized_keys"));
        m_port = freePort();
        // The privilege separation folder a root sshd insists on.
        if (geteuid() == 0)
            QDir().mkpath(QStringLiteral("/run/sshd"));
        const QByteArray config = "Port " + QByteArray::number(m_port) +
                                  "\nListenAddress 127.0.0.1\n"
                                  "HostKey " +
                                  path("host_key").toUtf8() + "\nPidFile " +
                                  path("sshd.pid").toUtf8() + "\nAuthorizedKeysFile " +
                                  path("authorized_keys").toUtf8() +
                                  "\nStrictModes no\nUsePAM no\nPermitRootLogin yes\n"
                                  "PasswordAuthentication yes\nKbdInteractiveAuthentication no\n"
                                  "Subsystem sftp internal-sftp\n";
        QFile file(path("sshd_config"));
        if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size()) {
            *error = QStringLiteral("cannot write the sshd configuration");
            return false;
        }
        file.close();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(PAGELORN_SSHD), {"-D", "-e", "-f", path("sshd_config")});
        if (!m_process.waitForStarted(10000)) {
            *error = m_process.errorString();
            return false;
        }
        QByteArray log;
        while (!log.contains("Server listening")) {
            if (!m_process.waitForReadyRead(20000)) {
                *error = QStringLiteral("sshd did not start: ") + QString::fromLocal8Bit(log);
                return false;
            }
            log += m_process.readAll();
        }
        trustHostKey(path("host_key.pub"));
        return true;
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

    // Ends every open session as if the server went down mid-transfer; the
    // listener stays, so a new connection can be made.
    void dropSessions()
    {
        QProcess::execute(QStringLiteral("pkill"),
                          {"-KILL", "-P", QString::number(m_process.processId())});
    }

    quint16 port() const { return m_port; }
    // A folder the tests upload to, and one for local files.
    QString root() const { return m_root.path(); }
    QString workDir() const { return m_work.path(); }
    QString knownHosts() const { return path("known_hosts"); }

    // known_hosts holds exactly this public key for the server.
    void trustHostKey(const QString &publicKeyFile)
    {
        QFile pub(publicKeyFile);
        pub.open(QIODevice::ReadOnly);
        const QList<QByteArray> parts = pub.readAll().split(' ');
        QFile known(knownHosts());
        known.open(QIODevice::WriteOnly | QIODevice::Truncate);
        known.write("[127.0.0.1]:" + QByteArray::number(m_port) + ' ' + parts.value(0) + ' ' +
                    parts.value(1).trimmed() + '\n');
    }
    QString otherHostKey() const { return path("other_host_key.pub"); }
    QString strangerKey() const { return path("stranger_key"); }

    // "SHA256:..." of the server's key, as ssh-keygen prints it.
    QString fingerprint()
    {
        QProcess p;
        p.start(QStringLiteral("ssh-keygen"), {"-l", "-E", "sha256", "-f", path("host_key.pub")});
        p.waitForFinished(10000);
        return QString::fromLatin1(p.readAllStandardOutput().split(' ').value(1));
    }

    // Key log-in as the user the test runs as, starting in root().
    FtpSettings settings() const
    {
        FtpSettings s;
        s.protocol = FtpProtocol::Sftp;
        s.host = QStringLiteral("127.0.0.1");
        s.port = m_port;
        const passwd *me = getpwuid(geteuid());
        s.login = QString::fromLocal8Bit(me ? me->pw_name : "root");
        s.sshAuth = SshAuth::KeyFile;
        s.keyFile = path("user_key");
        s.passphrase = QLatin1String(kPassphrase);
        s.knownHostsFile = knownHosts();
        s.remoteDir = root();
        return s;
    }

private:
    QString path(const char *name) const { return m_work.filePath(QLatin1String(name)); }

    static bool run(const QString &program, const QStringList &args, QString *error)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            *error = program + QStringLiteral(" failed: ") +
                     QString::fromLocal8Bit(p.readAllStandardError());
            return false;
        }
        return true;
    }

    static quint16 freePort()
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }

    QTemporaryDir m_work;
    QTemporaryDir m_root;
    QProcess m_process;
    quint16 m_port = 0;
};
