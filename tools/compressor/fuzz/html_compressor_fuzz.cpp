// The first byte picks the options (one bit each), the rest is the text. Any
// difference between the fast engine and the reference aborts with both texts.
#include "html_compressor_oracle.h"
#include "tools/compressor/html_compressor.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const unsigned bits = data[0];
    THTMLCompressor::Options options;
    options.SimpleTags = bits & 1;
    options.Center = bits & 2;
    options.InvCommas = bits & 4;
    options.Spaces = bits & 8;
    options.Returns = bits & 16;
    options.AllReturns = bits & 32;
    options.Webbots = bits & 64;

    const std::string input(reinterpret_cast<const char *>(data + 1), size - 1);
    QByteArray fast = QByteArray::fromStdString(input);
    THTMLCompressor::compress(fast, options);
    const std::string expected = compressor_oracle::compress(input, options);
    if (fast.toStdString() != expected) {
        std::fprintf(stderr, "options %02x\ninput    [%s]\nengine   [%s]\nreference[%s]\n", bits,
                     input.c_str(), fast.constData(), expected.c_str());
        std::abort();
    }
    return 0;
}
