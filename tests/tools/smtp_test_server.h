#pragma once

#include "script_server.h"
#include "tools/mail/smtp_sender.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <ostream>

// Runs tests/tools/smtp_server.py (aiosmtpd) on 127.0.0.1 on a port the
// system picks and stops it when it goes. Each message it accepts is read
// back as a JSON summary: envelope, headers, text body and attachments.
class SmtpTestServer
{
public:
    struct Options
    {
        bool startTls = false; // STARTTLS required, with a throwaway certificate
        bool tls = false;      // TLS from the first byte, the same kind of certificate
        bool login = false;    // kUser/kPassword required
        bool refuse = false;   // every recipient rejected with 550
        bool drop = false;     // the connection closed once the data arrived
        bool silent = false;   // the end of the data never answered
    };

    static constexpr const char *kUser = "mailer";
    static constexpr const char *kPassword = "p4ss-w0rd";

    SmtpTestServer() = default;
    explicit SmtpTestServer(Options options) : m_options(options) {}
    ~SmtpTestServer() { stop(); }

    // Starts the server; false with a reason when it does not come up.
    bool start(QString *error)
    {
        if (!m_out.isValid()) {
            *error = QStringLiteral("no temporary folder");
            return false;
        }
        QStringList args = {QStringLiteral(PAGELORN_SMTP_SERVER_SCRIPT), QStringLiteral("--out"),
                            m_out.path()};
        if (m_options.startTls)
            args << QStringLiteral("--starttls") << caFile();
        if (m_options.tls)
            args << QStringLiteral("--tls") << caFile();
        if (m_options.login)
            args << QStringLiteral("--user") << QLatin1String(kUser) << QStringLiteral("--password")
                 << QLatin1String(kPassword);
        if (m_options.refuse)
            args << QStringLiteral("--refuse");
        if (m_options.drop)
            args << QStringLiteral("--drop");
        if (m_options.silent)
            args << QStringLiteral("--silent");
        return m_server.start(args, error);
    }

    void stop() { m_server.stop(); }

    quint16 port() const { return m_server.port(); }
    QString caFile() const { return m_work.filePath(QStringLiteral("server-cert.pem")); }
    // A folder for the files a test attaches.
    QString workDir() const { return m_work.path(); }

    // An account for this server; the password goes separately.
    SmtpAccount account() const
    {
        SmtpAccount a;
        a.server = QStringLiteral("127.0.0.1");
        a.port = port();
        a.security = m_options.tls        ? SmtpAccount::Security::Tls
                     : m_options.startTls ? SmtpAccount::Security::StartTls
                                          : SmtpAccount::Security::None;
        if (m_options.login)
            a.user = QLatin1String(kUser);
        a.from = QStringLiteral("Page Author <author@pagelorn.test>");
        a.timeoutSeconds = 10;
        return a;
    }

    // The messages received so far, in order.
    QList<QJsonObject> received() const
    {
        QList<QJsonObject> messages;
        for (int n = 1;; ++n) {
            QFile f(m_out.filePath(QStringLiteral("%1.json").arg(n)));
            if (!f.open(QIODevice::ReadOnly))
                break;
            messages << QJsonDocument::fromJson(f.readAll()).object();
        }
        return messages;
    }

private:
    Options m_options;
    QTemporaryDir m_out;
    QTemporaryDir m_work;
    ScriptServer m_server;
};

// Readable failure reports in GoogleTest.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// The strings of a JSON array.
inline QStringList jsonStrings(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &v : value.toArray())
        list << v.toString();
    return list;
}
