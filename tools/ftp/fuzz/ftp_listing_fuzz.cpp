// Feeds server replies to both listing parsers. Besides the sanitizers'
// checks, every entry must be one the file list can show safely.
#include "tools/ftp/ftp_listing.h"

#include <QTimeZone>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(const QList<FtpEntry> &entries, const char *parser)
{
    for (const FtpEntry &e : entries) {
        const bool bad = !FtpListing::nameProblem(e.name).isEmpty() || e.size < 0 ||
                         (e.isDir && e.size != 0) ||
                         (e.modified.isValid() && e.modified.timeSpec() != Qt::UTC);
        if (bad) {
            std::fprintf(stderr, "%s gave a bad entry: [%s] size %lld dir %d\n", parser,
                         e.name.toUtf8().constData(), static_cast<long long>(e.size), e.isDir);
            std::abort();
        }
        // Sorting must not trip over any entry.
        for (int c = 0; c < 4; ++c)
            FtpListing::compare(e, QString(), entries.first(), QString(),
                                static_cast<FtpListing::SortColumn>(c));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray reply(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QDateTime now(QDate(2024, 3, 15), QTime(12, 0), Qt::UTC);
    const QList<FtpEntry> whole = FtpListing::parseMlsd(reply);
    check(whole, "MLSD");
    check(FtpListing::parseList(reply, now), "LIST");

    // Cut anywhere, the reply must give the same entries as in one piece.
    FtpEntryTable table;
    FtpListing::Parser parser(table, FtpListing::Parser::Format::Mlsd);
    const qsizetype cut = size > 0 ? qsizetype(data[0]) % (reply.size() + 1) : 0;
    parser.feed(QByteArrayView(reply).first(cut));
    parser.feed(QByteArrayView(reply).sliced(cut));
    parser.finish();
    if (table.toList() != whole) {
        std::fprintf(stderr, "MLSD parsed in two pieces differs from the whole\n");
        std::abort();
    }
    return 0;
}
