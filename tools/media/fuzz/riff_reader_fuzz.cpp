// Feeds arbitrary bytes to the AVI header reader and builds the report from
// what it read; the sanitizers catch any read outside the data. The input is
// also read through a seeking source that refuses reads past the end, as a
// file does, and both must give the same report.
#include "tools/media/riff_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList whole = Avi::report(Avi::readHeaders(bytes));
    const QStringList seeking = Avi::report(Avi::readHeaders(
        [data, size](qint64 offset, qint64 wanted) {
            if (offset < 0 || wanted < 0 || std::uint64_t(offset) >= size)
                return QByteArray();
            const auto n = std::min<std::uint64_t>(std::uint64_t(wanted), size - offset);
            return QByteArray(reinterpret_cast<const char *>(data + offset), qsizetype(n));
        },
        qint64(size)));
    if (whole != seeking) {
        std::fprintf(stderr, "%s\n---\n%s\n", qPrintable(whole.join('\n')),
                     qPrintable(seeking.join('\n')));
        std::abort();
    }
    return 0;
}
