// ftp_listing_bench PORT DIR lists DIR on the FTP server on 127.0.0.1:PORT as
// the FTP window does, as user "tester" with the password from
// $PAGELORN_BENCH_PASSWORD, and prints the entries kept and seen, the time the
// listing took and the peak memory of the process.
#include "tools/ftp/ftp_client.h"
#include "tools/ftp/ftp_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

QByteArray peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).simplified();
    return "unknown";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: ftp_listing_bench PORT DIR\n");
        return 2;
    }
    FtpSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.login = QStringLiteral("tester");
    settings.password = qEnvironmentVariable("PAGELORN_BENCH_PASSWORD");
    settings.port = quint16(args[1].toUInt());
    settings.remoteDir = args[2];

    FtpClient client;
    if (!client.open(settings)) {
        std::fprintf(stderr, "connect: %s\n", qPrintable(client.errorString()));
        return 1;
    }
    FtpEntryTable table(FtpSession::kListLimit);
    QElapsedTimer timer;
    timer.start();
    if (!client.list(table)) {
        std::fprintf(stderr, "list: %s\n", qPrintable(client.errorString()));
        return 1;
    }
    std::printf("%lld of %lld entries kept in %lld ms, peak memory %s\n",
                static_cast<long long>(table.size()), static_cast<long long>(table.seen()),
                static_cast<long long>(timer.elapsed()), peakMemory().constData());
    return 0;
}
