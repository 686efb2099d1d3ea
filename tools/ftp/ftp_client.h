#pragma once

#include "tools/ftp/ftp_listing.h"
#include "tools/ftp/ssh_host_keys.h"

#include <QString>

#include <functional>

enum class FtpProtocol
{
    Ftp,
    FtpTls, // explicit FTP over TLS ("AUTH TLS") for the commands and the data
    Sftp,   // the SSH file transfer protocol
};

// How an SFTP log-in proves who the user is.
enum class SshAuth
{
    Password,
    Agent,   // the keys the user's ssh-agent holds
    KeyFile, // a private key file, perhaps locked by a passphrase
};

struct FtpSettings
{
    QString host = QStringLiteral("localhost");
    QString login = QStringLiteral("anonymous");
    QString password; // kept in memory only
    quint16 port = 21;
    bool passive = true;
    // Over TLS the server's certificate is checked against the system's
    // authorities and caFile, a PEM file of further ones, when given.
    FtpProtocol protocol = FtpProtocol::Ftp;
    QString caFile;
    QString remoteDir; // folder to change to after logging in; empty: stay
    SshAuth sshAuth = SshAuth::Password;
    QString keyFile;    // private key for SshAuth::KeyFile
    QString passphrase; // unlocks keyFile; kept in memory only
    // Where SSH host keys are looked up and remembered; empty: the user's
    // ~/.ssh/known_hosts.
    QString knownHostsFile;

    static quint16 defaultPort(FtpProtocol protocol)
    {
        return protocol == FtpProtocol::Sftp ? 22 : 21;
    }
    bool usesPassword() const
    {
        return protocol != FtpProtocol::Sftp || sshAuth == SshAuth::Password;
    }
    QString knownHostsPath() const;
    // The first missing required field as the user is told about it, or empty.
    QString missingField() const;
};

// A blocking FTP, FTPS or SFTP client over libcurl for one server. All calls must come from
// one thread. One connection is opened by open() and reused by every later
// call; libcurl logs in again by itself should the server have dropped it.
class FtpClient
{
public:
    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    // Called now and then during every transfer; returning true aborts it.
    void setAbortCheck(std::function<bool()> check) { m_abortCheck = std::move(check); }
    // Decides about an SFTP server whose key known_hosts does not hold. Without
    // one such a server is refused. A key that differs from the remembered one
    // is always refused and never reaches the handler.
    void setHostKeyHandler(SshHostKeys::Handler handler) { m_hostKeyHandler = std::move(handler); }

    // Connects, logs in and asks which listing the server offers. On failure
    // the client is closed again and errorString() says why.
    bool open(const FtpSettings &settings);
    void close();
    bool isOpen() const { return m_curl != nullptr; }
    bool isSftp() const { return m_sftp; }

    // The current remote folder, an absolute path.
    QString currentDir() const { return m_dir; }
    // Enters a folder: a name in the current folder, "..", or an absolute path.
    bool changeDir(const QString &target);
    // Lists the current folder into the table, parsing the reply as it
    // arrives; progress is called after each piece.
    using ListProgress = std::function<void(const FtpEntryTable &table)>;
    bool list(FtpEntryTable &table, const ListProgress &progress = {});
    bool usesMlsd() const { return m_mlsd; }

    using Progress = std::function<void(qint64 done, qint64 total)>;
    // Stores a local file in the current folder under remoteName. A file of
    // that name on the server is replaced only by a complete copy: on a
    // failure or cancel it stays as it was.
    bool upload(const QString &localPath, const QString &remoteName, const Progress &progress = {});
    // Fetches a file of the current folder; the local file is replaced only
    // once the whole file has arrived.
    bool download(const QString &remoteName, const QString &localPath);
    bool removeFile(const QString &name);
    bool removeDir(const QString &name);
    bool makeDir(const QString &name);
    bool rename(const QString &from, const QString &to);
    // Size and modification time of a file in the current folder.
    bool stat(const QString &name, qint64 &size, QDateTime &modified);

    // Something the user should know although the call worked, such as a
    // host key that could not be remembered; empty when there is none.
    QString notice() const { return m_notice; }
    // Why the last call failed: the server's reply or the transfer error.
    QString errorString() const { return m_error; }
    bool wasAborted() const { return m_aborted; }
    // The last call failed because the file or folder is not there.
    bool wasNotFound() const;
    // How many connections to the server were made since open().
    int connectionsMade() const { return m_connections; }

private:
    struct Request;
    bool perform(const Request &request);
    bool runCommands(const QStringList &commands);
    // The command that removes a file, folder, makes a folder or renames, in
    // the protocol's own words, on absolute paths.
    QString command(const char *op, const QString &path, const QString &to = {}) const;
    bool openFtp(const FtpSettings &settings);
    bool openSftp(const FtpSettings &settings);
    // Puts an uploaded SFTP copy in place of an existing file: the old file
    // steps aside, the new one takes its name, then the old one goes.
    bool replaceSftp(const QString &temporary, const QString &target);
    QByteArray urlFor(const QString &dir, const QString &name = {}) const;
    QString absolutePath(const QString &name) const;
    bool checkName(const QString &name);
    // Deletes a partial upload; errorString() keeps the reason of the failure.
    void removeLeftover(const QString &name);

    void *m_curl = nullptr; // the libcurl easy handle
    QByteArray m_base;      // "ftp://host:port/"
    QString m_dir = QStringLiteral("/");
    bool m_mlsd = false;
    bool m_sftp = false;
    SshHostKeys::Handler m_hostKeyHandler;
    QString m_hostKeyError; // why the host key was refused
    QString m_hostForKeys;
    QString m_knownHostsPath;
    QString m_notice;
    quint16 m_portForKeys = 0;
    bool m_aborted = false;
    bool m_cleaningUp = false; // clearing up after a failure, not to be cancelled
    int m_lastCode = 0;        // the CURLcode of the last request
    int m_connections = 0;
    QString m_error;
    QByteArray m_lastReply;
    QByteArray m_replies; // every reply line of the current request
    std::function<bool()> m_abortCheck;
    const Progress *m_progress = nullptr;
    char m_errorBuffer[256] = {};

    friend struct FtpClientCallbacks;
};
