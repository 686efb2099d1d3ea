// ftp_upload_bench PORT FILE... uploads the files to the FTP server on
// 127.0.0.1:PORT, all over one connection, as user "tester" with the password
// from $PAGELORN_BENCH_PASSWORD. Exits non-zero if any file fails.
// With $PAGELORN_BENCH_SFTP_KEY set it speaks SFTP instead, logging in as
// $PAGELORN_BENCH_USER with that key, checking the host key against
// $PAGELORN_BENCH_KNOWN_HOSTS and storing into $PAGELORN_BENCH_DIR.
#include "tools/ftp/ftp_client.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: ftp_upload_bench PORT FILE...\n");
        return 2;
    }
    FtpSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.login = QStringLiteral("tester");
    settings.password = qEnvironmentVariable("PAGELORN_BENCH_PASSWORD");
    settings.port = quint16(args[1].toUInt());
    if (qEnvironmentVariableIsSet("PAGELORN_BENCH_SFTP_KEY")) {
        settings.protocol = FtpProtocol::Sftp;
        settings.sshAuth = SshAuth::KeyFile;
        settings.keyFile = qEnvironmentVariable("PAGELORN_BENCH_SFTP_KEY");
        settings.login = qEnvironmentVariable("PAGELORN_BENCH_USER");
        settings.knownHostsFile = qEnvironmentVariable("PAGELORN_BENCH_KNOWN_HOSTS");
        settings.remoteDir = qEnvironmentVariable("PAGELORN_BENCH_DIR");
    }

    FtpClient client;
    if (!client.open(settings)) {
        std::fprintf(stderr, "connect: %s\n", qPrintable(client.errorString()));
        return 1;
    }
    int failed = 0;
    for (int i = 2; i < args.size(); ++i) {
        if (!client.upload(args[i], QFileInfo(args[i]).fileName())) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(args[i]), qPrintable(client.errorString()));
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
