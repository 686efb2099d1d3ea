// Whatever the bytes, loading either throws GifError or leaves frames that can
// be drawn, composed and written back out.
#include "tools/gif/gif_image.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TGifImage gif;
    try {
        gif.loadFromData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const GifError &) {
        if (!gif.isEmpty())
            std::abort();
        return 0;
    }
    if (gif.count() > 0 && (gif.currentIndex() != 0 || gif.frameImage(0).isNull()))
        std::abort();
    GifCanvas canvas(gif);
    for (int i = 0; i < gif.count(); ++i)
        canvas.show(i);
    if (gif.count() > 0) {
        TGifImage again;
        again.loadFromData(gif.saveToData());
        if (again.count() != gif.count() || again.isDamaged())
            std::abort();
    }
    return 0;
}
