#include "tools/gif/gif_image.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace {

struct Box
{
    int first; // range of histogram entries
    int last;
    int minC[3];
    int maxC[3];
};

struct Entry
{
    QRgb color;
    quint32 count;
};

int channel(QRgb c, int k)
{
    return k == 0 ? qRed(c) : k == 1 ? qGreen(c) : qBlue(c);
}

void shrink(Box &box, const std::vector<Entry> &entries)
{
    for (int k = 0; k < 3; ++k) {
        box.minC[k] = 255;
        box.maxC[k] = 0;
    }
    for (int i = box.first; i < box.last; ++i)
        for (int k = 0; k < 3; ++k) {
            box.minC[k] = std::min(box.minC[k], channel(entries[std::size_t(i)].color, k));
            box.maxC[k] = std::max(box.maxC[k], channel(entries[std::size_t(i)].color, k));
        }
}

// Median cut: split the box with the widest channel at the median pixel until
// there are enough boxes; each box's colour is the weighted mean of its own.
QList<QRgb> medianCut(std::vector<Entry> entries, int colors)
{
    std::vector<Box> boxes;
    Box all{0, int(entries.size()), {}, {}};
    shrink(all, entries);
    boxes.push_back(all);
    while (int(boxes.size()) < colors) {
        int pick = -1;
        int widest = 0;
        for (int b = 0; b < int(boxes.size()); ++b) {
            const Box &box = boxes[std::size_t(b)];
            if (box.last - box.first < 2)
                continue;
            for (int k = 0; k < 3; ++k) {
                // Green weighs most and blue least, as the eye sees them.
                static constexpr int weight[] = {3, 4, 2};
                const int w = (box.maxC[k] - box.minC[k]) * weight[k];
                if (w > widest) {
                    widest = w;
                    pick = b;
                }
            }
        }
        if (pick < 0)
            break;
        Box &box = boxes[std::size_t(pick)];
        int k = 0;
        static constexpr int weight[] = {3, 4, 2};
        for (int c = 1; c < 3; ++c)
            if ((box.maxC[c] - box.minC[c]) * weight[c] > (box.maxC[k] - box.minC[k]) * weight[k])
                k = c;
        const auto begin = entries.begin() + box.first;
        const auto end = entries.begin() + box.last;
        std::sort(begin, end, [k](const Entry &a, const Entry &b) {
            return channel(a.color, k) < channel(b.color, k);
        });
        quint64 total = 0;
        for (auto it = begin; it != end; ++it)
            total += it->count;
        quint64 seen = 0;
        int split = box.first + 1;
        for (int i = box.first; i < box.last - 1; ++i) {
            seen += entries[std::size_t(i)].count;
            split = i + 1;
            if (seen * 2 >= total)
                break;
        }
        Box upper{split, box.last, {}, {}};
        box.last = split;
        shrink(box, entries);
        shrink(upper, entries);
        boxes.push_back(upper);
    }
    QList<QRgb> table;
    for (const Box &box : boxes) {
        quint64 sum[3] = {0, 0, 0};
        quint64 n = 0;
        for (int i = box.first; i < box.last; ++i) {
            const Entry &e = entries[std::size_t(i)];
            for (int k = 0; k < 3; ++k)
                sum[k] += quint64(channel(e.color, k)) * e.count;
            n += e.count;
        }
        if (n)
            table.append(qRgb(int(sum[0] / n), int(sum[1] / n), int(sum[2] / n)));
    }
    return table;
}

QList<QRgb> uniform(int reds, int greens, int blues)
{
    QList<QRgb> table;
    for (int r = 0; r < reds; ++r)
        for (int g = 0; g < greens; ++g)
            for (int b = 0; b < blues; ++b)
                table.append(
                    qRgb(r * 255 / (reds - 1), g * 255 / (greens - 1), b * 255 / (blues - 1)));
    return table;
}

// Maps colours to their nearest palette entry, remembering answers per
// 6-bit-per-channel cell: pictures repeat their colours a lot.
class NearestMap
{
public:
    explicit NearestMap(const QList<QRgb> &table) : m_table(table), m_cache(1 << 18, -1) {}

    int operator()(QRgb c)
    {
        const int key = ((qRed(c) >> 2) << 12) | ((qGreen(c) >> 2) << 6) | (qBlue(c) >> 2);
        qint16 &cached = m_cache[std::size_t(key)];
        if (cached < 0) {
            int best = 0;
            int bestDistance = INT_MAX;
            for (int i = 0; i < m_table.size(); ++i) {
                const int dr = qRed(m_table[i]) - qRed(c);
                const int dg = qGreen(m_table[i]) - qGreen(c);
                const int db = qBlue(m_table[i]) - qBlue(c);
                const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            cached = qint16(best);
        }
        return cached;
    }

private:
    QList<QRgb> m_table;
    std::vector<qint16> m_cache;
};

} // namespace

QImage reduceColors(const QImage &picture, GifColorReduction method, int *transparentIndex)
{
    *transparentIndex = -1;
    if (picture.isNull())
        return {};
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = source.width();
    const int height = source.height();

    bool hasClear = false;
    std::unordered_map<QRgb, quint32> exact;
    bool overflow = false;
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (qAlpha(line[x]) < 128) {
                hasClear = true;
                continue;
            }
            if (!overflow) {
                ++exact[line[x] | 0xff000000u];
                overflow = exact.size() > 256;
            }
        }
    }
    const int room = hasClear ? 255 : 256;

    QList<QRgb> table;
    bool exactFit = false;
    if (!overflow && int(exact.size()) <= room &&
        (method == GifColorReduction::FrequencyOfUse || method == GifColorReduction::Quantizing)) {
        for (const auto &[color, n] : exact)
            table.append(color);
        std::sort(table.begin(), table.end());
        exactFit = true;
    } else {
        switch (method) {
        case GifColorReduction::FrequencyOfUse:
        case GifColorReduction::Quantizing: {
            // A histogram over 5 bits per channel, holding the mean colour of each cell.
            std::vector<std::array<quint32, 4>> cells(1 << 15, {0, 0, 0, 0});
            for (int y = 0; y < height; ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
                for (int x = 0; x < width; ++x) {
                    const QRgb c = line[x];
                    if (qAlpha(c) < 128)
                        continue;
                    auto &cell = cells[std::size_t(((qRed(c) >> 3) << 10) |
                                                   ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3))];
                    cell[0] += qRed(c);
                    cell[1] += qGreen(c);
                    cell[2] += qBlue(c);
                    ++cell[3];
                }
            }
            std::vector<Entry> entries;
            for (const auto &cell : cells)
                if (cell[3])
                    entries.push_back({qRgb(int(cell[0] / cell[3]), int(cell[1] / cell[3]),
                                            int(cell[2] / cell[3])),
                                       cell[3]});
            if (method == GifColorReduction::Quantizing) {
                table = medianCut(std::move(entries), room);
            } else {
                const auto keep = std::min<std::size_t>(entries.size(), std::size_t(room));
                std::partial_sort(entries.begin(), entries.begin() + std::ptrdiff_t(keep),
                                  entries.end(),
                                  [](const Entry &a, const Entry &b) { return a.count > b.count; });
                for (std::size_t i = 0; i < keep; ++i)
                    table.append(entries[i].color);
            }
            break;
        }
        case GifColorReduction::Truncate784:
            table = uniform(7, 8, 4);
            break;
        case GifColorReduction::Truncate666:
            table = uniform(6, 6, 6);
            break;
        case GifColorReduction::Tripel:
            table = uniform(8, 8, 4);
            break;
        }
    }
    if (table.isEmpty())
        table.append(qRgb(0, 0, 0));

    QImage result(width, height, QImage::Format_Indexed8);
    std::unordered_map<QRgb, int> lookup;
    if (exactFit)
        for (int i = 0; i < table.size(); ++i)
            lookup.emplace(table[i], i);
    NearestMap nearest(table);
    std::vector<quint32> used(std::size_t(table.size()), 0);
    const int clear = int(table.size());
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        uchar *out = result.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const QRgb c = line[x];
            int index;
            if (qAlpha(c) < 128)
                index = clear;
            else if (exactFit)
                index = lookup.at(c | 0xff000000u);
            else
                index = nearest(c);
            if (index < clear)
                ++used[std::size_t(index)];
            out[x] = uchar(index);
        }
    }

    // Fixed palettes leave entries unused; dropping them keeps files small.
    std::vector<int> remap(std::size_t(table.size()) + 1, 0);
    QList<QRgb> compact;
    for (int i = 0; i < table.size(); ++i)
        if (used[std::size_t(i)]) {
            remap[std::size_t(i)] = int(compact.size());
            compact.append(table[i]);
        }
    if (hasClear) {
        remap[std::size_t(clear)] = int(compact.size());
        *transparentIndex = int(compact.size());
        compact.append(qRgb(0, 0, 0));
    }
    if (compact.isEmpty())
        compact.append(qRgb(0, 0, 0));
    if (compact.size() != table.size() + (hasClear ? 1 : 0) || hasClear) {
        for (int y = 0; y < height; ++y) {
            uchar *line = result.scanLine(y);
            for (int x = 0; x < width; ++x)
                line[x] = uchar(remap[line[x]]);
        }
    }
    result.setColorTable(compact);
    return result;
}
