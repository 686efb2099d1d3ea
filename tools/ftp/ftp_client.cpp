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

QString FtpSettings::knownHostsPath() const
{
    return knownHostsFile.isEmpty() ? QDir::home().filePath(QStringLiteral(".ssh/known_hosts"))
                                    : knownHostsFile;
}

QString FtpSettings::missingField() const
{
    if (host.isEmpty())
        return QStringLiteral("HostName must be specified");
    if (login.isEmpty())
        return QStringLiteral("LoginName must be specified");
    if (usesPassword() && password.isEmpty())
        return QStringLiteral("Password must be specified");
    if (protocol == FtpProtocol::Sftp && sshAuth == SshAuth::KeyFile && keyFile.isEmpty())
        return QStringLiteral("A key file must be chosen");
    return {};
}

namespace {

// Double quotes a path for libcurl's SFTP commands.
QString sftpQuoted(const QString &path)
{
    QString quoted = path;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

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

    static int hostKey(CURL *, const curl_khkey *known, const curl_khkey *found, curl_khmatch match,
                       void *user)
    {
        Q_UNUSED(known);
        auto *client = static_cast<FtpClient *>(user);
        SshHostKeys::Question question;
        question.host = client->m_hostForKeys;
        question.port = client->m_portForKeys;
        // The key the server showed comes raw, with its length.
        const QByteArrayView blob = found && found->len > 0
                                        ? QByteArrayView(found->key, qsizetype(found->len))
                                        : QByteArrayView();
        question.keyType = SshHostKeys::keyTypeOf(blob);
        question.fingerprint = SshHostKeys::fingerprint(blob);
        const SshHostKeys::Match seen = match == CURLKHMATCH_OK ? SshHostKeys::Match::Known
                                        : match == CURLKHMATCH_MISMATCH
                                            ? SshHostKeys::Match::Changed
                                            : SshHostKeys::Match::Unknown;
        const SshHostKeys::Verdict verdict =
            SshHostKeys::decide(seen, question, client->m_hostKeyHandler);
        switch (verdict) {
        case SshHostKeys::Verdict::AcceptOnce:
            return CURLKHSTAT_FINE;
        case SshHostKeys::Verdict::AcceptAndRemember: {
            // Appended by us: libcurl would rewrite the whole file from what
            // it understood of it, dropping comments, and without the port.
            QString why;
            if (!SshHostKeys::remember(client->m_knownHostsPath, question, blob, &why))
                client->m_notice = QStringLiteral("The host key was accepted for this time "
                                                  "only; it could not be remembered (%1).")
                                       .arg(why);
            return CURLKHSTAT_FINE;
        }
        case SshHostKeys::Verdict::Reject:
            break;
        }
        client->m_hostKeyError = seen == SshHostKeys::Match::Changed
                                     ? SshHostKeys::changedText(question, client->m_knownHostsPath)
                                     : SshHostKeys::refusedUnknownText(question);
        return CURLKHSTAT_REJECT;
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
    m_notice.clear();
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

    m_sftp = settings.protocol == FtpProtocol::Sftp;
    const QByteArray scheme = m_sftp ? "sftp://" : "ftp://";
    if (settings.host.contains(QLatin1Char(':'))) {
        m_base = scheme + '[' + settings.host.toUtf8() + ']';
    } else {
        const QByteArray ace = QUrl::toAce(settings.host);
        m_base = scheme + (ace.isEmpty() ? settings.host.toUtf8() : ace);
    }
    m_base += ':' + QByteArray::number(settings.port);
    // FTP paths travel as one segment after the slash (see urlFor); SFTP
    // paths are the URL's own path.
    if (!m_sftp)
        m_base += '/';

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
    if (settings.usesPassword()) {
        QByteArray password = settings.password.toUtf8();
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        password.fill('\0');
    }
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    // A stalled transfer is given up after a minute without progress.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &FtpClientCallbacks::header);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &FtpClientCallbacks::progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_errorBuffer);
    const bool opened = m_sftp ? openSftp(settings) : openFtp(settings);
    if (!opened) {
        close();
        return false;
    }
    if (!settings.remoteDir.isEmpty() && !changeDir(settings.remoteDir))
        return false; // the connection stays open, as the caller may list anyway
    return true;
}

bool FtpClient::openFtp(const FtpSettings &settings)
{
    CURL *curl = handle(m_curl);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl, CURLOPT_FTPPORT, settings.passive ? nullptr : "-");
    if (settings.protocol == FtpProtocol::FtpTls) {
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!settings.caFile.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(settings.caFile).constData());
    }

    // Logging in on the bare URL changes no folder; FEAT tells whether the
    // server lists folders in the machine-readable MLSD form. The asterisk
    // lets servers without FEAT answer with an error and go on.
    SList feat({QByteArrayLiteral("*FEAT")});
    Request login;
    login.url = m_base;
    login.quote = feat.list;
    if (!perform(login))
        return false;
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
    return true;
}

bool FtpClient::openSftp(const FtpSettings &settings)
{
    CURL *curl = handle(m_curl);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "sftp");
    long auth = CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD;
    if (settings.sshAuth == SshAuth::Agent) {
        auth = CURLSSH_AUTH_AGENT;
    } else if (settings.sshAuth == SshAuth::KeyFile) {
        auth = CURLSSH_AUTH_PUBLICKEY;
        curl_easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE,
                         QFile::encodeName(settings.keyFile).constData());
        QByteArray passphrase = settings.passphrase.toUtf8();
        curl_easy_setopt(curl, CURLOPT_KEYPASSWD, passphrase.constData());
        passphrase.fill('\0');
    }
    curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, auth);
    // The server's key is checked against known_hosts; remembering a new key
    // needs the folder to exist.
    m_knownHostsPath = settings.knownHostsPath();
    QDir().mkpath(QFileInfo(m_knownHostsPath).absolutePath());
    m_hostForKeys = settings.host;
    m_portForKeys = settings.port;
    m_hostKeyError.clear();
    curl_easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, QFile::encodeName(m_knownHostsPath).constData());
    curl_easy_setopt(curl, CURLOPT_SSH_KEYFUNCTION, &FtpClientCallbacks::hostKey);
    curl_easy_setopt(curl, CURLOPT_SSH_KEYDATA, this);

    // "pwd" answers with the log-in folder as an FTP-like 257 line.
    SList pwd({QByteArrayLiteral("pwd")});
    Request login;
    login.url = m_base + "/";
    login.quote = pwd.list;
    if (!perform(login))
        return false;
    m_mlsd = false;
    m_dir = QStringLiteral("/");
    for (const QByteArray &line : m_replies.split('\n')) {
        const qsizetype open = line.indexOf('"');
        const qsizetype shut = line.lastIndexOf('"');
        if (line.startsWith("257 ") && open >= 0 && shut > open + 1)
            m_dir = QDir::cleanPath(QString::fromUtf8(line.mid(open + 1, shut - open - 1)));
    }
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
    m_sftp = false;
}

bool FtpClient::perform(const Request &r)
{
    m_aborted = false;
    m_lastCode = 0;
    m_error.clear();
    m_hostKeyError.clear();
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
    if (m_sftp) {
        // An FTP server greets every new connection; SSH is counted here.
        long made = 0;
        if (curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &made) == CURLE_OK)
            m_connections += int(made);
    }
    if (code == CURLE_OK)
        return true;
    if (m_aborted) {
        m_error = QStringLiteral("Cancelled");
    } else if (!m_hostKeyError.isEmpty()) {
        m_error = m_hostKeyError;
    } else if (m_sftp && code == CURLE_LOGIN_DENIED) {
        m_error =
            QStringLiteral("The server refused the log-in (%1)")
                .arg(QString::fromUtf8(m_errorBuffer[0] ? m_errorBuffer : curl_easy_strerror(code))
                         .trimmed());
    } else if (!m_sftp && !m_lastReply.isEmpty() && m_lastReply[0] >= '4') {
        m_error = QString::fromUtf8(m_lastReply);
    } else {
        m_error = QString::fromUtf8(m_errorBuffer[0] ? m_errorBuffer : curl_easy_strerror(code));
        m_error = m_error.trimmed();
    }
    return false;
}

QByteArray FtpClient::urlFor(const QString &dir, const QString &name) const
{
    if (m_sftp) {
        // The path as it is, each byte that needs it percent-encoded; names
        // never carry "/" or "..", which checkName refuses.
        QString path = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
        path += name;
        return m_base + QUrl::toPercentEncoding(path, "/");
    }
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
    // Over SFTP a folder URL without a body is not even opened; asking for
    // the path without its slash makes libcurl look the path up.
    r.url = m_sftp && dir != QLatin1String("/") ? m_base + QUrl::toPercentEncoding(dir, "/")
                                                : urlFor(dir);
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
    QList<QByteArray> renameCommands;
    if (m_sftp)
        renameCommands = {
            command("rename", absolutePath(temporary), absolutePath(remoteName)).toUtf8()};
    else
        renameCommands = {(QStringLiteral("RNFR ") + absolutePath(temporary)).toUtf8(),
                          (QStringLiteral("RNTO ") + absolutePath(remoteName)).toUtf8()};
    SList rename(renameCommands);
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
    // An SFTP rename never replaces a file that exists: the copy arrived
    // whole and still has to take the old file's place.
    if (m_sftp && m_lastCode == CURLE_QUOTE_ERROR && !m_aborted)
        return replaceSftp(temporary, remoteName);
    if (m_lastCode == CURLE_QUOTE_ERROR) {
        // The whole file arrived, but the server would not put it in place.
        m_error = QStringLiteral("the server would not put the new copy in place: %1; nothing on "
                                 "the server was changed")
                      .arg(m_error);
    }
    // Only a transfer the server began ("125"/"150") can have left a file;
    // an SFTP server says nothing of the kind, so a leftover is looked for.
    bool begun = m_sftp;
    for (const QByteArray &line : m_replies.split('\n'))
        begun = begun || line.startsWith("125 ") || line.startsWith("150 ");
    if (begun)
        removeLeftover(temporary);
    return false;
}

bool FtpClient::replaceSftp(const QString &temporary, const QString &target)
{
    const QString aside =
        QStringLiteral(".pagelorn-old-%1.part")
            .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    if (!runCommands({command("rename", absolutePath(target), absolutePath(aside))})) {
        m_error = QStringLiteral("the server would not put the new copy in place: %1; nothing on "
                                 "the server was changed")
                      .arg(m_error);
        removeLeftover(temporary);
        return false;
    }
    if (!runCommands({command("rename", absolutePath(temporary), absolutePath(target))})) {
        const QString why = m_error;
        // The old file goes back to its name.
        const bool restored =
            runCommands({command("rename", absolutePath(aside), absolutePath(target))});
        m_error = restored ? QStringLiteral("the server would not put the new copy in place: %1; "
                                            "nothing on the server was changed")
                                 .arg(why)
                           : QStringLiteral("the server would not put the new copy in place: %1; "
                                            "the old file is kept as \"%2\"")
                                 .arg(why, aside);
        removeLeftover(temporary);
        return false;
    }
    if (!runCommands({command("rm", absolutePath(aside))})) {
        // The new page is in place; only the old copy was left over.
        m_error.clear();
    }
    return true;
}

void FtpClient::removeLeftover(const QString &name)
{
    // Runs even after a cancel, which is what left the file behind, but is
    // not allowed to hold the caller up for long.
    const QString error = m_error;
    const bool aborted = m_aborted;
    m_cleaningUp = true;
    SList dele({command("rm", absolutePath(name)).toUtf8()});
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

QString FtpClient::command(const char *op, const QString &path, const QString &to) const
{
    const QLatin1String name(op);
    if (m_sftp)
        return to.isEmpty()
                   ? name + QLatin1Char(' ') + sftpQuoted(path)
                   : name + QLatin1Char(' ') + sftpQuoted(path) + QLatin1Char(' ') + sftpQuoted(to);
    if (name == QLatin1String("rm"))
        return QStringLiteral("DELE ") + path;
    if (name == QLatin1String("rmdir"))
        return QStringLiteral("RMD ") + path;
    if (name == QLatin1String("mkdir"))
        return QStringLiteral("MKD ") + path;
    Q_ASSERT(name == QLatin1String("rename")); // the FTP pair goes through rename()
    return {};
}

bool FtpClient::removeFile(const QString &name)
{
    return checkName(name) && runCommands({command("rm", absolutePath(name))});
}

bool FtpClient::removeDir(const QString &name)
{
    return checkName(name) && runCommands({command("rmdir", absolutePath(name))});
}

bool FtpClient::makeDir(const QString &name)
{
    return checkName(name) && runCommands({command("mkdir", absolutePath(name))});
}

bool FtpClient::rename(const QString &from, const QString &to)
{
    if (!checkName(from) || !checkName(to))
        return false;
    if (m_sftp)
        return runCommands({command("rename", absolutePath(from), absolutePath(to))});
    return runCommands(
        {QStringLiteral("RNFR ") + absolutePath(from), QStringLiteral("RNTO ") + absolutePath(to)});
}

bool FtpClient::wasNotFound() const
{
    return m_lastCode == CURLE_REMOTE_FILE_NOT_FOUND || m_lastCode == CURLE_FTP_COULDNT_RETR_FILE;
}

bool FtpClient::stat(const QString &name, qint64 &size, QDateTime &modified)
{
    if (!checkName(name))
        return false;
    CURL *curl = handle(m_curl);
    if (curl)
        curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);
    Request r;
    r.url = urlFor(m_dir, name);
    const bool ok = perform(r);
    if (curl)
        curl_easy_setopt(curl, CURLOPT_FILETIME, 0L);
    if (!ok)
        return false;
    curl_off_t length = -1;
    curl_off_t time = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_easy_getinfo(curl, CURLINFO_FILETIME_T, &time);
    size = qint64(length);
    modified = time >= 0 ? QDateTime::fromSecsSinceEpoch(qint64(time), Qt::UTC) : QDateTime();
    return true;
}
