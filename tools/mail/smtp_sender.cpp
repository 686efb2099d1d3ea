#include "tools/mail/smtp_sender.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMutex>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

QMutex testCaMutex;
QString testCaFile;

struct SList
{
    curl_slist *list = nullptr;
    ~SList() { curl_slist_free_all(list); }
    void append(const QByteArray &item) { list = curl_slist_append(list, item.constData()); }
};

// The reply's three-digit code, or 0.
int replyCode(const QByteArray &reply)
{
    bool ok = false;
    const int code = reply.left(3).toInt(&ok);
    return ok ? code : 0;
}

struct Transfer
{
    QByteArray failure; // the server's last reply of a failure (4xx, 5xx)
    const std::atomic<bool> *cancel = nullptr;
};

size_t onReply(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const size_t n = size * count;
    const QByteArray line = QByteArray(data, qsizetype(n)).trimmed();
    // Later replies (to QUIT, say) must not hide the one that failed.
    if (replyCode(line) >= 400)
        t->failure = line;
    return n;
}

int onProgress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto *t = static_cast<Transfer *>(user);
    return t->cancel && t->cancel->load() ? 1 : 0;
}

SmtpResult fail(SmtpResult::Status status, const QString &message)
{
    return SmtpResult{status, message};
}

bool isValidHost(const QString &host)
{
    if (host.isEmpty())
        return false;
    for (QChar c : host)
        if (c.isSpace() || c.unicode() < 0x20 || QStringLiteral("/@?#\\%[]").contains(c))
            return false;
    return true;
}

QByteArray serverUrl(const SmtpAccount &account)
{
    const QString host = account.server.trimmed();
    QByteArray url = account.security == SmtpAccount::Security::Tls ? "smtps://" : "smtp://";
    if (host.contains(QLatin1Char(':'))) {
        url += '[' + host.toLatin1() + ']';
    } else {
        const QByteArray ace = QUrl::toAce(host);
        url += ace.isEmpty() ? host.toUtf8() : ace;
    }
    return url + ':' + QByteArray::number(account.port);
}

} // namespace

quint16 SmtpAccount::defaultPort(Security security)
{
    switch (security) {
    case Security::None:
        return 25;
    case Security::StartTls:
        return 587;
    case Security::Tls:
        return 465;
    }
    return 587;
}

QString SmtpAccount::problem() const
{
    const QString host = server.trimmed();
    if (!isValidHost(host))
        return QStringLiteral("The server name \"%1\" is not valid.").arg(host);
    if (!parseMailAddress(from))
        return QStringLiteral("Your own e-mail address is missing or not valid; set it in the "
                              "account settings.");
    // Only a server on this machine may see the password unencrypted.
    static const QStringList loopback = {QStringLiteral("localhost"), QStringLiteral("127.0.0.1"),
                                         QStringLiteral("::1")};
    if (security == Security::None && !user.isEmpty() &&
        !loopback.contains(host, Qt::CaseInsensitive))
        return QStringLiteral("Logging in without encryption would send the password in the "
                              "clear; choose STARTTLS or SSL/TLS in the account settings.");
    return {};
}

void setSmtpTrustedCaFileForTesting(const QString &pemFile)
{
    QMutexLocker lock(&testCaMutex);
    testCaFile = pemFile;
}

SmtpResult sendOverSmtp(const SmtpAccount &account, const QString &password,
                        const MailMessage &message, const std::atomic<bool> *cancel)
{
    const QString problem = checkMailMessage(message);
    if (!problem.isEmpty())
        return fail(SmtpResult::Status::BadMessage, problem);
    const QString accountProblem = account.problem();
    if (!accountProblem.isEmpty())
        return fail(SmtpResult::Status::BadMessage, accountProblem);
    const QString host = account.server.trimmed();
    const std::optional<MailAddress> from = parseMailAddress(account.from);
    for (const QString &s : {account.user, password})
        if (s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')))
            return fail(SmtpResult::Status::BadMessage,
                        QStringLiteral("The user name or password holds a line break."));

    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::unique_ptr<CURL, void (*)(CURL *)> curlHandle(curl_easy_init(), curl_easy_cleanup);
    CURL *curl = curlHandle.get();
    if (!curl)
        return fail(SmtpResult::Status::Failed,
                    QStringLiteral("The mail library could not start."));

    MailMessage sent = message;
    sent.from = account.from.trimmed();
    const QString domain = from->address.mid(from->address.lastIndexOf('@') + 1);
    const QString messageId = QUuid::createUuid().toString(QUuid::WithoutBraces) + '@' + domain;
    SList headers;
    for (const QByteArray &line : buildMailHeaders(sent, QDateTime::currentDateTime(), messageId))
        headers.append(line);
    SList recipients;
    for (const QString &name : message.to + message.cc)
        recipients.append(parseMailAddress(name)->envelope());

    std::unique_ptr<curl_mime, void (*)(curl_mime *)> mime(curl_mime_init(curl), curl_mime_free);
    QByteArray body = message.body.toUtf8();
    body.replace("\r\n", "\n");
    body.replace('\r', '\n');
    body.replace("\n", "\r\n");
    curl_mimepart *part = curl_mime_addpart(mime.get());
    curl_mime_data(part, body.constData(), size_t(body.size()));
    curl_mime_type(part, "text/plain; charset=UTF-8");
    curl_mime_encoder(part, "quoted-printable");
    const QMimeDatabase mimeTypes;
    for (const QString &path : message.attachments) {
        part = curl_mime_addpart(mime.get());
        curl_mime_filedata(part, QFile::encodeName(path).constData());
        curl_mime_filename(part, QFileInfo(path).fileName().toUtf8().constData());
        curl_mime_type(part, mimeTypes.mimeTypeForFile(path).name().toLatin1().constData());
        curl_mime_encoder(part, "base64");
    }

    Transfer transfer;
    transfer.cancel = cancel;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray url = serverUrl(account);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const long timeout = qMax(1, account.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeout);
    if (account.security == SmtpAccount::Security::StartTls)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    {
        QMutexLocker lock(&testCaMutex);
        if (!testCaFile.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(testCaFile).constData());
    }
    QByteArray secret = password.toUtf8();
    if (!account.user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, account.user.toUtf8().constData());
        // libcurl keeps its own copy; ours is wiped at once.
        curl_easy_setopt(curl, CURLOPT_PASSWORD, secret.constData());
    }
    secret.fill('\0');
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from->envelope().constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.list);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &onReply);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_PASSWORD, "");
    if (code == CURLE_OK)
        return SmtpResult{SmtpResult::Status::Sent, {}};

    const QString server = QStringLiteral("%1 (port %2)").arg(host).arg(account.port);
    const QString reply = QString::fromUtf8(transfer.failure);
    const QString detail = QString::fromUtf8(errorBuffer).trimmed();
    switch (code) {
    case CURLE_ABORTED_BY_CALLBACK:
        return fail(SmtpResult::Status::Cancelled, QStringLiteral("Sending was cancelled."));
    case CURLE_COULDNT_RESOLVE_HOST:
        return fail(SmtpResult::Status::Unreachable,
                    QStringLiteral("The mail server \"%1\" could not be found.").arg(host));
    case CURLE_COULDNT_CONNECT:
        return fail(SmtpResult::Status::Unreachable,
                    QStringLiteral("The mail server %1 refused the connection.").arg(server));
    case CURLE_OPERATION_TIMEDOUT:
        return fail(SmtpResult::Status::TimedOut,
                    QStringLiteral("The mail server %1 did not answer within %2 seconds.")
                        .arg(server)
                        .arg(timeout));
    case CURLE_LOGIN_DENIED:
        return fail(
            SmtpResult::Status::LoginFailed,
            QStringLiteral("The mail server refused the user name or password.\n%1").arg(reply));
    case CURLE_USE_SSL_FAILED:
        return fail(SmtpResult::Status::SecureFailed,
                    QStringLiteral("The mail server %1 does not offer a secure connection "
                                   "(STARTTLS).")
                        .arg(server));
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
        return fail(SmtpResult::Status::SecureFailed,
                    QStringLiteral("The secure connection to %1 failed: %2").arg(server, detail));
    case CURLE_READ_ERROR: {
        // An attachment went away between the check and the transfer.
        const QString gone = checkMailMessage(message);
        if (!gone.isEmpty())
            return fail(SmtpResult::Status::BadMessage, gone);
        break;
    }
    default:
        break;
    }
    if (!transfer.failure.isEmpty())
        return fail(SmtpResult::Status::Refused,
                    QStringLiteral("The mail server refused the message:\n%1").arg(reply));
    switch (code) {
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_PARTIAL_FILE:
        return fail(SmtpResult::Status::Dropped,
                    QStringLiteral("The connection to the mail server %1 broke off before the "
                                   "message was delivered.")
                        .arg(server));
    default:
        return fail(
            SmtpResult::Status::Failed,
            QStringLiteral("Sending failed: %1")
                .arg(detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail));
    }
}
