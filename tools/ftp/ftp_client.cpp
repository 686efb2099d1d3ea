#include "tools/ftp/ftp_client.h"

#include "shell/errors.h"
#include "shell/user_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace {

CURL *handle(void *p)
{
    return static_cast<CURL *>(p);
}

bool hasLineBreak(const QString &s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')) || s.contains(QChar(0));
}

// Owns a curl_slist for the duration of one request.
struct SList
{
    curl_slist *list = nullptr;
    SList() = default;
    explicit SList(const QList<QByteArray> &items)
    {
        for (const QByteArray &item : items)
            list = curl_slist_append(list, item.constData());
    }
    ~SList() { curl_slist_free_all(list); }
    SList(const SList &) = delete;
    SList &operator=(const SList &) = delete;
};

} // namespace

QString FtpSettings::missingField() const
{
    if (host.isEmpty())
        return QStringLiteral("HostName must be specified");
    if (login.isEmpty())
        return QStringLiteral("LoginName must be specified");
    if (password.isEmpty())
        return QStringLiteral("Password must be specified");
    return {};
}

struct FtpClientCallbacks
{
    static size_t header(char *data, size_t size, size_t count, void *user)
    {
        auto *client = static_cast<FtpClient *>(user);
        const size_t n = size * count;
        QByteArray line(data, qsizetype(n));
        client->m_replies += line;
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // The last line of a reply starts with its three-digit code and a blank.
        if (line.size() >= 4 && line[3] == ' ' && line[0] >= '1' && line[0] <= '5') {
            client->m_lastReply = line;
            // Each new control connection opens with the server's greeting.
            if (line.startsWith("220 "))
                ++client->m_connections;
        }
        return n;
    }

    static int progress(void *user, curl_off_t downloadTotal, curl_off_t downloaded,
                        curl_off_t uploadTotal, curl_off_t uploaded)
    {
        Q_UNUSED(downloadTotal);
        Q_UNUSED(downloaded);
        auto *client = static_cast<FtpClient *>(user);
        if (!client->m_cleaningUp && client->m_abortCheck && client->m_abortCheck()) {
            client->m_aborted = true;
            return 1;
        }
        if (client->m_progress && *client->m_progress)
            (*client->m_progress)(uploaded, uploadTotal);
        return 0;
    }

    static size_t feed(char *data, size_t size, size_t count, void *user)
    {
        (*static_cast<const std::function<void(QByteArrayView)> *>(user))(
            QByteArrayView(data, qsizetype(size * count)));
        return size * count;
    }

    static size_t writeTo(char *data, size_t size, size_t count, void *user)
    {
        const qint64 n = qint64(size * count);
        return static_cast<QIODevice *>(user)->write(data, n) == n ? size_t(n) : 0;
    }

    static size_t readFrom(char *data, size_t size, size_t count, void *user)
    {
        const qint64 n = static_cast<QIODevice *>(user)->read(data, qint64(size * count));
        return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
    }
};

// What one libcurl request does besides reaching its URL.
struct FtpClient::Request
{
    QByteArray url;
    bool nobody = true;
    const char *customRequest = nullptr;
    curl_slist *quote = nullptr;
    curl_slist *postQuote = nullptr; // run only after a successful transfer
    long timeoutSeconds = 0;         // 0: no limit on the whole request
    // Takes the listing text piece by piece.
    const std::function<void(QByteArrayView)> *sink = nullptr;
    QIODevice *download = nullptr; // file contents are written here
    QIODevice *upload = nullptr;   // file contents are read from here
    qint64 uploadSize = -1;
};

FtpClient::FtpClient()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

FtpClient::~FtpClient()
{
    close();
}

bool FtpClient::open(const FtpSettings &settings)
{
    close();
    m_error.clear();
    const QString missing = settings.missingField();
    if (!missing.isEmpty()) {
        m_error = missing;
        return false;
    }
    // Anything that could end a command line or change the URL is refused
    // before it reaches libcurl.
    for (QChar c : settings.host) {
        if (c.isSpace() || c.unicode() < 0x20 || QStringLiteral("/@?#\\%").contains(c)) {
            m_error = QStringLiteral("The host name \"%1\" is not valid.").arg(settings.host);
            return false;
        }
    }
    if (hasLineBreak(settings.login)) {
        m_error = QStringLiteral("The login name contains a line break, which an FTP command "
                                 "cannot carry.");
        return false;
    }
    if (hasLineBreak(settings.password)) {
        m_error = QStringLiteral("The password contains a line break, which an FTP command "
                                 "cannot carry.");
        return false;
    }
    if (hasLineBreak(settings.remoteDir)) {
        m_error = FtpListing::nameProblem(settings.remoteDir);
        return false;
    }

    if (settings.host.contains(QLatin1Char(':'))) {
        m_base = "ftp://[" + settings.host.toUtf8() + ']';
    } else {
        const QByteArray ace = QUrl::toAce(settings.host);
        m_base = "ftp://" + (ace.isEmpty() ? settings.host.toUtf8() : ace);
    }
    m_base += ':' + QByteArray::number(settings.port) + '/';

    CURL *curl = curl_easy_init();
    if (!curl) {
        m_error = QStringLiteral("The FTP library could not start.");
        return false;
    }
    m_curl = curl;
    m_connections = 0;
    // libcurl copies string options, so the password lives only in this
    // process's memory, in QString and libcurl's copy.
    curl_easy_setopt(curl, CURLOPT_USERNAME, settings.login.toUtf8().constData());
    QByteArray password = settings.password.toUtf8();
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    password.fill('\0');
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl, CURLOPT_FTPPORT, settings.passive ? nullptr : "-");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    // A stalled transfer is given up after a minute without progress.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    if (settings.tls) {
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!settings.caFile.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(settings.caFile).constData());
    }
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &FtpClientCallbacks::header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &FtpClientCallbacks::progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_errorBuffer);

    // Logging in on the bare URL changes no folder; FEAT tells whether the
    // server lists folders in the machine-readable MLSD form. The asterisk
    // lets servers without FEAT answer with an error and go on.
    SList feat({QByteArrayLiteral("*FEAT")});
    Request login;
    login.url = m_base;
    login.quote = feat.list;
    if (!perform(login)) {
        close();
        return false;
    }
    m_mlsd = false;
    for (QByteArray line : m_replies.split('\n')) {
        line = line.trimmed().toUpper();
        if (line.startsWith("MLST") || line.startsWith("MLSD"))
            m_mlsd = true;
    }
    char *entry = nullptr;
    m_dir = QStringLiteral("/");
    if (curl_easy_getinfo(curl, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry &&
        entry[0] == '/')
        m_dir = QDir::cleanPath(QString::fromUtf8(entry));

    if (!settings.remoteDir.isEmpty() && !changeDir(settings.remoteDir))
        return false; // the connection stays open, as the caller may list anyway
    return true;
}

void FtpClient::close()
{
    if (m_curl) {
        curl_easy_setopt(handle(m_curl), CURLOPT_PASSWORD, "");
        curl_easy_cleanup(handle(m_curl));
        m_curl = nullptr;
    }
    m_dir = QStringLiteral("/");
}

bool FtpClient::perform(const Request &r)
{
    m_aborted = false;
    m_lastCode = 0;
    m_error.clear();
    m_lastReply.clear();
    m_replies.clear();
    m_errorBuffer[0] = '\0';
    if (!m_curl) {
        m_error = QStringLiteral("No connection to host.");
        return false;
    }
    CURL *curl = handle(m_curl);
    curl_easy_setopt(curl, CURLOPT_URL, r.url.constData());
    curl_easy_setopt(curl, CURLOPT_NOBODY, r.nobody ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, r.customRequest);
    curl_easy_setopt(curl, CURLOPT_QUOTE, r.quote);
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, r.postQuote);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, r.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, r.upload ? 1L : 0L);
    if (r.upload) {
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &FtpClientCallbacks::readFrom);
        curl_easy_setopt(curl, CURLOPT_READDATA, r.upload);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(r.uploadSize));
    }
    if (r.sink) {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &FtpClientCallbacks::feed);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, r.sink);
    } else if (r.download) {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &FtpClientCallbacks::writeTo);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, r.download);
    } else {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, nullptr);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    }
    const CURLcode code = curl_easy_perform(curl);
    m_lastCode = int(code);
    if (code == CURLE_OK)
        return true;
    if (m_aborted) {
        m_error = QStringLiteral("Cancelled");
    } else if (!m_lastReply.isEmpty() && m_lastReply[0] >= '4') {
        m_error = QString::fromUtf8(m_lastReply);
    } else {
        m_error = QString::fromUtf8(m_errorBuffer[0] ? m_errorBuffer : curl_easy_strerror(code));
        m_error = m_error.trimmed();
    }
    return false;
}

QByteArray FtpClient::urlFor(const QString &dir, const QString &name) const
{
    // The whole path is one percent-encoded segment starting with "%2F", so
    // libcurl sends it as one absolute CWD and never reads ".." or "/" in a
    // name as a folder step.
    QString path = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
    path += name;
    return m_base + QUrl::toPercentEncoding(path);
}

QString FtpClient::absolutePath(const QString &name) const
{
    return m_dir.endsWith(QLatin1Char('/')) ? m_dir + name : m_dir + QLatin1Char('/') + name;
}

bool FtpClient::checkName(const QString &name)
{
    m_error = FtpListing::nameProblem(name);
    return m_error.isEmpty();
}

bool FtpClient::changeDir(const QString &target)
{
    m_error.clear();
    if (hasLineBreak(target))
        return checkName(target);
    QString dir;
    if (target.startsWith(QLatin1Char('/')))
        dir = QDir::cleanPath(target);
    else if (target == QLatin1String(".."))
        dir = QDir::cleanPath(m_dir + QStringLiteral("/.."));
    else
        dir = QDir::cleanPath(absolutePath(target));
    if (dir.isEmpty())
        dir = QStringLiteral("/");
    Request r;
    r.url = urlFor(dir);
    if (!perform(r))
        return false;
    m_dir = dir;
    return true;
}

bool FtpClient::list(FtpEntryTable &table, const ListProgress &progress)
{
    // The reply is parsed as it arrives: a folder of a million entries never
    // sits in memory as text.
    FtpListing::Parser parser(table, m_mlsd ? FtpListing::Parser::Format::Mlsd
                                            : FtpListing::Parser::Format::List);
    const std::function<void(QByteArrayView)> sink = [&](QByteArrayView data) {
        parser.feed(data);
        if (progress)
            progress(table);
    };
    Request r;
    r.url = urlFor(m_dir);
    r.nobody = false;
    r.sink = &sink;
    r.customRequest = m_mlsd ? "MLSD" : nullptr;
    if (!perform(r))
        return false;
    parser.finish();
    return true;
}

bool FtpClient::upload(const QString &localPath, const QString &remoteName,
                       const Progress &progress)
{
    if (!checkName(remoteName))
        return false;
    if (QFileInfo(localPath).isDir()) {
        m_error = QStringLiteral("it is a folder");
        return false;
    }
    // A dropped pipe or device would block or never end the upload.
    QFile file;
    try {
        UserFiles::openForReading(file, localPath);
    } catch (const FileError &e) {
        m_error = e.reason();
        return false;
    }
    // The file goes to a hidden name of its own in the same folder and is
    // renamed over the target only once it has arrived whole, so a cancelled
    // or broken transfer never leaves a published page cut short.
    const QString temporary =
        QStringLiteral(".pagelorn-upload-%1.part")
            .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    SList rename({(QStringLiteral("RNFR ") + absolutePath(temporary)).toUtf8(),
                  (QStringLiteral("RNTO ") + absolutePath(remoteName)).toUtf8()});
    Request r;
    r.url = urlFor(m_dir, temporary);
    r.nobody = false;
    r.upload = &file;
    r.uploadSize = file.size();
    r.postQuote = rename.list;
    m_progress = &progress;
    const bool ok = perform(r);
    m_progress = nullptr;
    if (ok)
        return true;
    if (m_lastCode == CURLE_QUOTE_ERROR) {
        // The whole file arrived, but the server would not put it in place.
        m_error = QStringLiteral("the server would not put the new copy in place: %1; nothing on "
                                 "the server was changed")
                      .arg(m_error);
    }
    // Only a transfer the server began ("125"/"150") can have left a file.
    bool begun = false;
    for (const QByteArray &line : m_replies.split('\n'))
        begun = begun || line.startsWith("125 ") || line.startsWith("150 ");
    if (begun)
        removeLeftover(temporary);
    return false;
}

void FtpClient::removeLeftover(const QString &name)
{
    // Runs even after a cancel, which is what left the file behind, but is
    // not allowed to hold the caller up for long.
    const QString error = m_error;
    const bool aborted = m_aborted;
    m_cleaningUp = true;
    SList dele({(QStringLiteral("DELE ") + absolutePath(name)).toUtf8()});
    Request r;
    r.url = urlFor(m_dir);
    r.quote = dele.list;
    r.timeoutSeconds = 20;
    const bool removed = perform(r);
    m_cleaningUp = false;
    const QString why = m_error;
    m_error = error;
    m_aborted = aborted;
    if (!removed)
        m_error +=
            QStringLiteral(" (the partial copy \"%1\" could not be removed: %2)").arg(name, why);
}

bool FtpClient::download(const QString &remoteName, const QString &localPath)
{
    if (!checkName(remoteName))
        return false;
    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    Request r;
    r.url = urlFor(m_dir, remoteName);
    r.nobody = false;
    r.download = &file;
    if (!perform(r)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

bool FtpClient::runCommands(const QStringList &commands)
{
    QList<QByteArray> lines;
    for (const QString &command : commands)
        lines.append(command.toUtf8());
    SList quote(lines);
    Request r;
    r.url = urlFor(m_dir);
    r.quote = quote.list;
    return perform(r);
}

bool FtpClient::removeFile(const QString &name)
{
    return checkName(name) && runCommands({QStringLiteral("DELE ") + absolutePath(name)});
}

bool FtpClient::removeDir(const QString &name)
{
    return checkName(name) && runCommands({QStringLiteral("RMD ") + absolutePath(name)});
}

bool FtpClient::makeDir(const QString &name)
{
    return checkName(name) && runCommands({QStringLiteral("MKD ") + absolutePath(name)});
}

bool FtpClient::rename(const QString &from, const QString &to)
{
    return checkName(from) && checkName(to) &&
           runCommands({QStringLiteral("RNFR ") + absolutePath(from),
                        QStringLiteral("RNTO ") + absolutePath(to)});
}
