// pagelorn-compress SOURCE TARGET: the HTML compressor without the window.
#include "tools/compressor/html_compressor.h"

#include <QString>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "pagelorn-compress: %s\n", qUtf8Printable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pagelorn-compress SOURCE TARGET\n"
                             "Compresses the HTML file SOURCE into TARGET (which may be SOURCE).\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);

    THTMLCompressor compressor;
    if (!compressor.LoadFromFile(source))
        return fail(QStringLiteral("cannot read %1: %2").arg(source, compressor.errorString()));
    if (compressor.inputLength() == 0)
        return fail(QStringLiteral("%1 is empty; %2 was not written").arg(source, target));
    compressor.Compress();
    if (!compressor.SaveToFile(target))
        return fail(QStringLiteral("cannot write %1: %2").arg(target, compressor.errorString()));
    return 0;
}
