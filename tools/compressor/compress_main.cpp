// pagelorn-compress SOURCE TARGET: the HTML compressor without the window.
#include "tools/compressor/html_compressor.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: pagelorn-compress SOURCE TARGET\n"
                     "Compresses the HTML file SOURCE into TARGET (which may be SOURCE).\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);

    using Result = THTMLCompressor::FileResult;
    const Result result = THTMLCompressor::compressFile(source, target);
    QString message;
    switch (result.outcome) {
    case Result::Compressed:
        return 0;
    case Result::SourceUnreadable:
        message = QStringLiteral("cannot read %1: %2").arg(source, result.error);
        break;
    case Result::SourceEmpty:
        message = QStringLiteral("%1 is empty; %2 was not written").arg(source, target);
        break;
    case Result::TargetUnwritable:
        message = QStringLiteral("cannot write %1: %2").arg(target, result.error);
        break;
    }
    std::fprintf(stderr, "pagelorn-compress: %s\n", qUtf8Printable(message));
    return 1;
}
