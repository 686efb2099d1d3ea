// Sending over SMTP against a real local server (aiosmtpd) on 127.0.0.1:
// plain, STARTTLS with login, and each way a server can fail.
#include "smtp_test_server.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QString normalised(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Trusts the server's throwaway certificate for one test only.
class TrustedCa
{
public:
    explicit TrustedCa(const QString &file) { setSmtpTrustedCaFileForTesting(file); }
    ~TrustedCa() { setSmtpTrustedCaFileForTesting({}); }
};

MailMessage simpleMessage()
{
    MailMessage m;
    m.to = {QStringLiteral("ann@example.org")};
    m.subject = QStringLiteral("Hello");
    m.body = QStringLiteral("Just a line.");
    return m;
}

TEST(SmtpSender, PlainDeliversRecipientsSubjectBodyAttachmentsAndReceipt)
{
    SmtpTestServer server;
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();

    const QByteArray binary = QByteArray("GIF89a\0\x01\x02\xff", 10) + QByteArray(5000, '\x80');
    const QString gif = server.workDir() + QStringLiteral("/logo.gif");
    const QString page = server.workDir() + QStringLiteral("/Seite ä.htm");
    ASSERT_TRUE(writeFile(gif, binary));
    ASSERT_TRUE(writeFile(page, "<p>page</p>\n"));

    MailMessage m;
    m.to = {QStringLiteral("ann@example.org"), QStringLiteral("Bob Lee <bob@example.org>")};
    m.cc = {QStringLiteral("carl@example.org")};
    m.subject = QStringLiteral("Grüße — a long subject that needs more than one encoded word "
                               "to be carried");
    // A line of a single dot would end the data early without dot-stuffing.
    m.body = QStringLiteral("Hi Ann,\n.\n.leading dot\nÜmlaut and a long line %1\nBye")
                 .arg(QString(200, QLatin1Char('x')));
    m.attachments = {gif, page};
    m.receiptRequested = true;

    const SmtpResult result = sendOverSmtp(server.account(), {}, m);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();

    const QList<QJsonObject> received = server.received();
    ASSERT_EQ(received.size(), 1);
    const QJsonObject msg = received.first();
    EXPECT_EQ(msg["mail_from"].toString(), QStringLiteral("author@pagelorn.test"));
    EXPECT_EQ(jsonStrings(msg["rcpt_tos"]),
              QStringList({"ann@example.org", "bob@example.org", "carl@example.org"}));
    EXPECT_FALSE(msg["tls"].toBool());
    const QJsonObject headers = msg["headers"].toObject();
    EXPECT_EQ(headers["From"].toString(), QStringLiteral("Page Author <author@pagelorn.test>"));
    EXPECT_EQ(headers["To"].toString(),
              QStringLiteral("ann@example.org, Bob Lee <bob@example.org>"));
    EXPECT_EQ(headers["Cc"].toString(), QStringLiteral("carl@example.org"));
    EXPECT_EQ(headers["Subject"].toString(), m.subject);
    EXPECT_EQ(headers["Disposition-Notification-To"].toString(),
              QStringLiteral("<author@pagelorn.test>"));
    EXPECT_TRUE(headers["Message-ID"].toString().endsWith(QStringLiteral("@pagelorn.test>")));
    EXPECT_FALSE(headers["Date"].toString().isEmpty());
    EXPECT_EQ(normalised(msg["body"].toString()), m.body);

    const QJsonArray attachments = msg["attachments"].toArray();
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_EQ(attachments[0]["filename"].toString(), QStringLiteral("logo.gif"));
    EXPECT_EQ(attachments[0]["type"].toString(), QStringLiteral("image/gif"));
    EXPECT_EQ(QByteArray::fromBase64(attachments[0]["data"].toString().toLatin1()), binary);
    EXPECT_EQ(attachments[1]["filename"].toString(), QStringLiteral("Seite ä.htm"));
    EXPECT_EQ(QByteArray::fromBase64(attachments[1]["data"].toString().toLatin1()),
              QByteArray("<p>page</p>\n"));
}

TEST(SmtpSender, StartTlsWithLoginChecksTheCertificate)
{
    SmtpTestServer server({.startTls = true, .login = true});
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    QFile cert(server.caFile());
    ASSERT_TRUE(cert.exists());

    // The throwaway certificate is not one the system trusts.
    SmtpResult result =
        sendOverSmtp(server.account(), QLatin1String(SmtpTestServer::kPassword), simpleMessage());
    EXPECT_EQ(result.status, SmtpResult::Status::SecureFailed) << result.message.toStdString();
    EXPECT_TRUE(server.received().isEmpty());

    TrustedCa trust(server.caFile());
    result = sendOverSmtp(server.account(), QStringLiteral("wrong"), simpleMessage());
    EXPECT_EQ(result.status, SmtpResult::Status::LoginFailed) << result.message.toStdString();
    EXPECT_TRUE(server.received().isEmpty());

    result =
        sendOverSmtp(server.account(), QLatin1String(SmtpTestServer::kPassword), simpleMessage());
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    const QList<QJsonObject> received = server.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_TRUE(received[0]["tls"].toBool());
    EXPECT_TRUE(received[0]["authenticated"].toBool());
    EXPECT_EQ(jsonStrings(received[0]["rcpt_tos"]), QStringList({"ann@example.org"}));
    EXPECT_EQ(received[0]["headers"]["Subject"].toString(), QStringLiteral("Hello"));
    EXPECT_FALSE(received[0]["headers"].toObject().contains("Disposition-Notification-To"));
    EXPECT_TRUE(received[0]["attachments"].toArray().isEmpty());
}

TEST(SmtpSender, ImplicitTlsChecksTheCertificate)
{
    SmtpTestServer server({.tls = true});
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    SmtpResult result = sendOverSmtp(server.account(), {}, simpleMessage());
    EXPECT_EQ(result.status, SmtpResult::Status::SecureFailed) << result.message.toStdString();

    TrustedCa trust(server.caFile());
    result = sendOverSmtp(server.account(), {}, simpleMessage());
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    const QList<QJsonObject> received = server.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_TRUE(received[0]["tls"].toBool());
}

TEST(SmtpSender, StartTlsRequiredButNotOffered)
{
    SmtpTestServer server;
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    SmtpAccount account = server.account();
    account.security = SmtpAccount::Security::StartTls;
    const SmtpResult result = sendOverSmtp(account, {}, simpleMessage());
    EXPECT_EQ(result.status, SmtpResult::Status::SecureFailed) << result.message.toStdString();
    EXPECT_TRUE(server.received().isEmpty());
}

TEST(SmtpSender, EachServerFailureIsToldApart)
{
    struct Case
    {
        const char *name;
        SmtpTestServer::Options options;
        SmtpResult::Status status;
        const char *says;
    };
    const Case cases[] = {
        {"refusing", {.refuse = true}, SmtpResult::Status::Refused, "550"},
        {"dropping", {.drop = true}, SmtpResult::Status::Dropped, "broke off"},
        {"silent", {.silent = true}, SmtpResult::Status::TimedOut, "did not answer within 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SmtpTestServer server(c.options);
        QString error;
        ASSERT_TRUE(server.start(&error)) << error.toStdString();
        SmtpAccount account = server.account();
        account.timeoutSeconds = 2;
        const SmtpResult result = sendOverSmtp(account, {}, simpleMessage());
        EXPECT_EQ(result.status, c.status) << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(QLatin1String(c.says))) << result.message.toStdString();
        EXPECT_TRUE(server.received().isEmpty());
    }
}

TEST(SmtpSender, NoServerListening)
{
    SmtpTestServer server;
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    const SmtpAccount account = server.account();
    server.stop();
    const SmtpResult result = sendOverSmtp(account, {}, simpleMessage());
    EXPECT_EQ(result.status, SmtpResult::Status::Unreachable) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("refused the connection")));
}

TEST(SmtpSender, BadMessagesNeverReachTheServer)
{
    SmtpTestServer server;
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    const QString gone = server.workDir() + QStringLiteral("/gone.htm");

    struct Case
    {
        const char *name;
        std::function<void(MailMessage &, SmtpAccount &)> spoil;
        QString says;
    };
    const std::vector<Case> cases = {
        {"vanished attachment", [&](MailMessage &m, SmtpAccount &) { m.attachments << gone; },
         gone},
        {"header injection in subject",
         [](MailMessage &m, SmtpAccount &) { m.subject = "Hi\r\nBcc: eve@example.org"; },
         QStringLiteral("single line")},
        {"no own address", [](MailMessage &, SmtpAccount &a) { a.from.clear(); },
         QStringLiteral("Your own e-mail address")},
        {"server name with a path", [](MailMessage &, SmtpAccount &a) { a.server += "/x"; },
         QStringLiteral("is not valid")},
        {"login without encryption to another machine",
         [](MailMessage &, SmtpAccount &a) {
             a.server = "mail.example.org";
             a.user = "ann";
         },
         QStringLiteral("password in the clear")},
    };
    for (const Case &c : cases) {
        MailMessage m = simpleMessage();
        SmtpAccount account = server.account();
        c.spoil(m, account);
        const SmtpResult result = sendOverSmtp(account, {}, m);
        EXPECT_EQ(result.status, SmtpResult::Status::BadMessage) << c.name;
        EXPECT_TRUE(result.message.contains(c.says))
            << c.name << ": " << result.message.toStdString();
    }
    EXPECT_TRUE(server.received().isEmpty());
}

} // namespace
