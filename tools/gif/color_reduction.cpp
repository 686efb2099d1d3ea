#include "tools/gif/gif_image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

using Point = std::array<double, 3>;

// One cell of the colour histogram (5 bits a channel): the mean colour of its
// pixels, how many there are, and the cell's place on each channel.
struct Entry
{
    Point c;
    double n;
    std::array<quint8, 3> cell;
};

QRgb toRgb(const Point &c)
{
    const auto level = [](double v) { return int(std::lround(std::clamp(v, 0.0, 255.0))); };
    return qRgb(level(c[0]), level(c[1]), level(c[2]));
}

double distance2(const Point &a, const Point &b)
{
    const double d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
    return d0 * d0 + d1 * d1 + d2 * d2;
}

// A run of histogram entries that becomes one palette colour, with the best
// cut found for it: entries below `level` on channel `axis` go to one half.
struct Box
{
    int first;
    int last;
    int axis = -1;
    int level = 0;
    double gain = 0;
};

// Finds the cut between histogram slices that lowers the box's squared error
// the most. The error of a part is sum(n c^2) - |sum(n c)|^2 / sum(n); the
// first term does not depend on the cut, so the best cut maximises the rest.
void findCut(Box &box, const std::vector<Entry> &entries)
{
    box.axis = -1;
    box.gain = 0;
    if (box.last - box.first < 2)
        return;
    struct Slice
    {
        double n = 0;
        Point sum{0, 0, 0};
    };
    const auto value = [](const Slice &s) {
        return s.n > 0 ? (s.sum[0] * s.sum[0] + s.sum[1] * s.sum[1] + s.sum[2] * s.sum[2]) / s.n
                       : 0.0;
    };
    for (int k = 0; k < 3; ++k) {
        std::array<Slice, 32> slices{};
        Slice total;
        for (int i = box.first; i < box.last; ++i) {
            const Entry &e = entries[std::size_t(i)];
            Slice &s = slices[e.cell[std::size_t(k)]];
            s.n += e.n;
            total.n += e.n;
            for (std::size_t j = 0; j < 3; ++j) {
                s.sum[j] += e.c[j] * e.n;
                total.sum[j] += e.c[j] * e.n;
            }
        }
        const double whole = value(total);
        Slice below;
        for (int level = 1; level < 32; ++level) {
            const Slice &s = slices[std::size_t(level) - 1];
            below.n += s.n;
            for (std::size_t j = 0; j < 3; ++j)
                below.sum[j] += s.sum[j];
            if (below.n <= 0 || below.n >= total.n)
                continue;
            Slice above;
            above.n = total.n - below.n;
            for (std::size_t j = 0; j < 3; ++j)
                above.sum[j] = total.sum[j] - below.sum[j];
            const double gain = value(below) + value(above) - whole;
            if (gain > box.gain) {
                box.gain = gain;
                box.axis = k;
                box.level = level;
            }
        }
    }
}

// Finds the exact nearest palette colour. The colour cube is cut into 16^3
// cells; for each cell met, the colours that can be nearest to some point in
// it are listed once: those no farther from the cell than the farthest point
// of the cell is from the colour that is best in the worst case.
class NearestColour
{
public:
    explicit NearestColour(const std::vector<Point> &palette)
        : m_palette(palette), m_first(std::size_t(1) << (3 * CellBits), -1)
    {
        for (const Point &p : palette)
            for (std::size_t k = 0; k < 3; ++k)
                m_channels[k].push_back(float(p[k]));
        m_gaps.resize(palette.size());
        m_far.resize(palette.size());
    }

    int operator()(const Point &c)
    {
        const auto cellOf = [](double v) {
            return std::clamp(int(v) >> (8 - CellBits), 0, (1 << CellBits) - 1);
        };
        const int cell =
            (cellOf(c[0]) << (2 * CellBits)) | (cellOf(c[1]) << CellBits) | cellOf(c[2]);
        if (m_first[std::size_t(cell)] < 0)
            list(cell);
        const auto first = std::size_t(m_first[std::size_t(cell)]);
        const std::size_t count = m_candidates[first];
        int best = m_candidates[first + 1];
        double bestDistance = distance2(c, m_palette[std::size_t(best)]);
        for (std::size_t i = first + 2; i <= first + count; ++i) {
            const double d = distance2(c, m_palette[m_candidates[i]]);
            if (d < bestDistance) {
                bestDistance = d;
                best = m_candidates[i];
            }
        }
        return best;
    }

private:
    static constexpr int CellBits = 4;

    // The palette is kept channel by channel so that these loops vectorise.
    void list(int cell)
    {
        constexpr float half = float(1 << (8 - CellBits)) / 2;
        const int mask = (1 << CellBits) - 1;
        const float mid[3] = {float((cell >> (2 * CellBits)) << (8 - CellBits)) + half - 0.5f,
                              float(((cell >> CellBits) & mask) << (8 - CellBits)) + half - 0.5f,
                              float((cell & mask) << (8 - CellBits)) + half - 0.5f};
        const std::size_t size = m_palette.size();
        const float *r = m_channels[0].data();
        const float *g = m_channels[1].data();
        const float *b = m_channels[2].data();
        float *gap = m_gaps.data();
        float *far = m_far.data();
        for (std::size_t i = 0; i < size; ++i) {
            // The farthest and the nearest point of the cell from the colour.
            const float dr = std::abs(r[i] - mid[0]), dg = std::abs(g[i] - mid[1]),
                        db = std::abs(b[i] - mid[2]);
            const float fr = dr + half, fg = dg + half, fb = db + half;
            far[i] = fr * fr + fg * fg + fb * fb;
            // (x + |x|) / 2 is max(x, 0) without a branch.
            const float nr = (dr - half + std::abs(dr - half)) * 0.5f,
                        ng = (dg - half + std::abs(dg - half)) * 0.5f,
                        nb = (db - half + std::abs(db - half)) * 0.5f;
            gap[i] = nr * nr + ng * ng + nb * nb;
        }
        const float bound = *std::min_element(far, far + size);
        const std::size_t start = m_candidates.size();
        m_first[std::size_t(cell)] = int(start);
        m_candidates.resize(start + 1 + size);
        quint16 *out = m_candidates.data() + start + 1;
        std::size_t count = 0;
        for (std::size_t i = 0; i < size; ++i) {
            out[count] = quint16(i);
            count += gap[i] <= bound ? 1 : 0;
        }
        m_candidates[start] = quint16(count);
        m_candidates.resize(start + 1 + count);
    }

    std::vector<Point> m_palette;
    std::array<std::vector<float>, 3> m_channels;
    std::vector<float> m_gaps;
    std::vector<float> m_far;
    std::vector<int> m_first;          // per cell: where its list starts, or -1
    std::vector<quint16> m_candidates; // per list: its length, then the indices
};

// A variance-driven median cut followed by a few k-means passes over the
// histogram: the cut gives a good start, the passes move every colour to the
// mean of the pixels it ends up standing for.
QList<QRgb> quantize(std::vector<Entry> entries, int colors)
{
    std::vector<Box> boxes;
    boxes.push_back({0, int(entries.size())});
    findCut(boxes.front(), entries);
    while (int(boxes.size()) < colors) {
        const auto pick = std::max_element(
            boxes.begin(), boxes.end(), [](const Box &a, const Box &b) { return a.gain < b.gain; });
        if (pick->axis < 0)
            break;
        const auto k = std::size_t(pick->axis);
        const int level = pick->level;
        const auto middle =
            std::partition(entries.begin() + pick->first, entries.begin() + pick->last,
                           [&](const Entry &e) { return e.cell[k] < level; });
        Box upper{int(middle - entries.begin()), pick->last};
        pick->last = upper.first;
        findCut(*pick, entries);
        findCut(upper, entries);
        boxes.push_back(upper);
    }
    std::vector<Point> palette;
    for (const Box &box : boxes) {
        Point sum{0, 0, 0};
        double n = 0;
        for (int i = box.first; i < box.last; ++i) {
            const Entry &e = entries[std::size_t(i)];
            for (std::size_t k = 0; k < 3; ++k)
                sum[k] += e.c[k] * e.n;
            n += e.n;
        }
        if (n > 0)
            palette.push_back({sum[0] / n, sum[1] / n, sum[2] / n});
    }

    constexpr int passes = 2;
    for (int pass = 0; pass < passes && !palette.empty(); ++pass) {
        NearestColour nearest(palette);
        std::vector<std::array<double, 4>> sums(palette.size(), {0, 0, 0, 0});
        for (const Entry &e : entries) {
            auto &s = sums[std::size_t(nearest(e.c))];
            for (std::size_t k = 0; k < 3; ++k)
                s[k] += e.c[k] * e.n;
            s[3] += e.n;
        }
        bool moved = false;
        for (std::size_t i = 0; i < palette.size(); ++i) {
            if (sums[i][3] <= 0)
                continue;
            const Point mean{sums[i][0] / sums[i][3], sums[i][1] / sums[i][3],
                             sums[i][2] / sums[i][3]};
            moved = moved || distance2(mean, palette[i]) > 0.01;
            palette[i] = mean;
        }
        if (!moved)
            break;
    }

    QList<QRgb> table;
    for (const Point &p : palette) {
        const QRgb c = toRgb(p);
        if (!table.contains(c))
            table.append(c);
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

// Maps colours to their nearest palette entry. Pictures repeat their colours,
// so recent answers are kept in a small table keyed by the colour's hash.
class NearestMap
{
public:
    explicit NearestMap(const QList<QRgb> &table) : m_nearest(points(table)) {}

    int operator()(QRgb c)
    {
        c |= 0xff000000u;
        Slot &slot = m_recent[(c * 2654435761u) >> (32 - RecentBits)];
        if (slot.color != c) {
            slot.color = c;
            slot.index = m_nearest({double(qRed(c)), double(qGreen(c)), double(qBlue(c))});
        }
        return slot.index;
    }

private:
    static constexpr int RecentBits = 12;
    struct Slot
    {
        QRgb color = 0; // never an opaque colour, so empty slots never match
        int index = 0;
    };

    static std::vector<Point> points(const QList<QRgb> &table)
    {
        std::vector<Point> result;
        for (const QRgb c : table)
            result.push_back({double(qRed(c)), double(qGreen(c)), double(qBlue(c))});
        return result;
    }

    NearestColour m_nearest;
    std::vector<Slot> m_recent = std::vector<Slot>(std::size_t(1) << RecentBits);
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
                if (cell[3]) {
                    const double n = cell[3];
                    const auto i = std::size_t(&cell - cells.data());
                    entries.push_back({{cell[0] / n, cell[1] / n, cell[2] / n},
                                       n,
                                       {quint8(i >> 10), quint8((i >> 5) & 31), quint8(i & 31)}});
                }
            if (method == GifColorReduction::Quantizing) {
                table = quantize(std::move(entries), room);
            } else {
                const auto keep = std::min<std::size_t>(entries.size(), std::size_t(room));
                std::partial_sort(entries.begin(), entries.begin() + std::ptrdiff_t(keep),
                                  entries.end(),
                                  [](const Entry &a, const Entry &b) { return a.n > b.n; });
                for (std::size_t i = 0; i < keep; ++i)
                    table.append(toRgb(entries[i].c));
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
