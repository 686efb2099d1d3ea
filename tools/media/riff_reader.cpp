#include "tools/media/riff_reader.h"

#include "shell/errors.h"
#include "shell/user_files.h"

#include <QFile>

#include <algorithm>

namespace Avi {

namespace {

// A header list beyond this is not a real file's; reading it would only let
// a damaged size field allocate gigabytes.
constexpr qint64 MaxHeaderList = 16 * 1024 * 1024;

std::uint32_t le32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 |
           std::uint32_t(u[3]) << 24;
}

std::uint16_t le16(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return std::uint16_t(u[0] | u[1] << 8);
}

QString fourCCText(std::uint32_t code)
{
    QString s;
    for (int i = 0; i < 4; ++i) {
        const char c = char((code >> (8 * i)) & 0xff);
        s += (c >= 0x20 && c < 0x7f)
                 ? QChar::fromLatin1(c)
                 : QStringLiteral("\\x%1").arg(uint(uchar(c)), 2, 16, QChar('0'));
    }
    return s;
}

struct Chunk
{
    std::uint32_t id = 0;
    qint64 bodyStart = 0;
    qint64 bodySize = 0;
};

// Walks the chunks of one list body held in memory.
class ChunkWalker
{
public:
    explicit ChunkWalker(const QByteArray &data) : m_data(data) {}

    // False at the end; sets error when a chunk runs past the body.
    bool next(Chunk &chunk, QString &error)
    {
        if (m_pos + 8 > m_data.size())
            return false;
        chunk.id = le32(m_data.constData() + m_pos);
        chunk.bodySize = le32(m_data.constData() + m_pos + 4);
        chunk.bodyStart = m_pos + 8;
        if (chunk.bodyStart + chunk.bodySize > m_data.size()) {
            error = QStringLiteral("The header list is damaged: chunk \"%1\" runs past its end")
                        .arg(fourCCText(chunk.id));
            return false;
        }
        m_pos = chunk.bodyStart + chunk.bodySize + (chunk.bodySize & 1);
        return true;
    }

    QByteArray body(const Chunk &c) const { return m_data.mid(c.bodyStart, c.bodySize); }

private:
    const QByteArray &m_data;
    qint64 m_pos = 0;
};

bool isList(const ChunkWalker &w, const Chunk &c, std::uint32_t type)
{
    if (c.id != fourCC("LIST") || c.bodySize < 4)
        return false;
    return le32(w.body(c).constData()) == type;
}

std::optional<StreamHeader> readStreamList(const QByteArray &list, QString &error)
{
    ChunkWalker walker(list);
    Chunk c;
    std::optional<StreamHeader> stream;
    QByteArray name;
    while (walker.next(c, error)) {
        const QByteArray body = walker.body(c);
        const char *p = body.constData();
        if (c.id == fourCC("strh")) {
            if (body.size() < 48) {
                error = QStringLiteral("A stream header is cut short (%1 of 48 bytes)")
                            .arg(body.size());
                return std::nullopt;
            }
            StreamHeader s;
            s.fccType = le32(p);
            s.fccHandler = le32(p + 4);
            s.flags = le32(p + 8);
            s.priority = le16(p + 12);
            s.language = le16(p + 14);
            s.initialFrames = le32(p + 16);
            s.scale = le32(p + 20);
            s.rate = le32(p + 24);
            s.start = le32(p + 28);
            s.length = le32(p + 32);
            s.suggestedBufferSize = le32(p + 36);
            s.quality = le32(p + 40);
            s.sampleSize = le32(p + 44);
            if (body.size() >= 56) {
                s.frame.left = std::int16_t(le16(p + 48));
                s.frame.top = std::int16_t(le16(p + 50));
                s.frame.right = std::int16_t(le16(p + 52));
                s.frame.bottom = std::int16_t(le16(p + 54));
            }
            stream = s;
        } else if (c.id == fourCC("strn")) {
            name = body.left(
                std::min<qsizetype>(body.indexOf('\0') < 0 ? body.size() : body.indexOf('\0'), 63));
        }
    }
    if (!error.isEmpty())
        return std::nullopt;
    if (!stream) {
        error = QStringLiteral("A stream list has no stream header");
        return std::nullopt;
    }
    stream->name = name;
    return stream;
}

ReadResult readHeaderList(const QByteArray &list)
{
    ChunkWalker walker(list);
    Chunk c;
    QString error;
    std::optional<MainHeader> main;
    std::optional<std::uint32_t> odmlFrames;
    Headers h;
    while (walker.next(c, error)) {
        if (c.id == fourCC("avih")) {
            const QByteArray body = walker.body(c);
            if (body.size() < 40)
                return {std::nullopt, QStringLiteral("The main AVI header is cut short (%1 of 56 "
                                                     "bytes)")
                                          .arg(body.size())};
            const char *p = body.constData();
            MainHeader m;
            m.microSecPerFrame = le32(p);
            m.maxBytesPerSec = le32(p + 4);
            m.paddingGranularity = le32(p + 8);
            m.flags = le32(p + 12);
            m.totalFrames = le32(p + 16);
            m.initialFrames = le32(p + 20);
            m.streams = le32(p + 24);
            m.suggestedBufferSize = le32(p + 28);
            m.width = le32(p + 32);
            m.height = le32(p + 36);
            main = m;
        } else if (isList(walker, c, fourCC("strl"))) {
            const std::optional<StreamHeader> s = readStreamList(walker.body(c).mid(4), error);
            if (!s)
                return {std::nullopt, error};
            h.streams.append(*s);
        } else if (isList(walker, c, fourCC("odml"))) {
            // Files over 1 GB count the frames of all their RIFF parts here.
            const QByteArray body = walker.body(c).mid(4);
            ChunkWalker inner(body);
            Chunk d;
            QString ignored;
            while (inner.next(d, ignored)) {
                if (d.id == fourCC("dmlh") && d.bodySize >= 4)
                    odmlFrames = le32(inner.body(d).constData());
            }
        }
    }
    if (!error.isEmpty())
        return {std::nullopt, error};
    if (!main)
        return {std::nullopt, QStringLiteral("The main AVI header is missing")};
    h.main = *main;
    if (odmlFrames && *odmlFrames > h.main.totalFrames)
        h.main.totalFrames = *odmlFrames;
    return {h, {}};
}

} // namespace

bool StreamHeader::isVideo() const
{
    return fccType == fourCC("vids");
}

bool StreamHeader::isAudio() const
{
    return fccType == fourCC("auds");
}

const StreamHeader *Headers::firstVideo() const
{
    for (const StreamHeader &s : streams)
        if (s.isVideo())
            return &s;
    return nullptr;
}

const StreamHeader *Headers::firstAudio() const
{
    for (const StreamHeader &s : streams)
        if (s.isAudio())
            return &s;
    return nullptr;
}

ReadResult readHeaders(const ByteSource &source, qint64 totalSize)
{
    if (totalSize <= 0)
        return {std::nullopt, QStringLiteral("The file is empty")};
    const QByteArray head = source(0, 12);
    if (head.size() < 12)
        return {
            std::nullopt,
            QStringLiteral("The file is too short to be an AVI file (%1 bytes)").arg(head.size())};
    if (!head.startsWith("RIFF"))
        return {std::nullopt, QStringLiteral("Not an AVI file: it does not start with \"RIFF\"")};
    if (le32(head.constData() + 8) != fourCC("AVI "))
        return {std::nullopt, QStringLiteral("Not an AVI file: it is a RIFF \"%1\" file")
                                  .arg(fourCCText(le32(head.constData() + 8)))};

    const qint64 declared = qint64(le32(head.constData() + 4)) + 8;
    const qint64 end = std::min(declared, totalSize);
    qint64 pos = 12;
    while (pos + 8 <= end) {
        const QByteArray header = source(pos, 12);
        if (header.size() < 8)
            break;
        const std::uint32_t id = le32(header.constData());
        const qint64 size = le32(header.constData() + 4);
        if (id == fourCC("LIST") && header.size() == 12 &&
            le32(header.constData() + 8) == fourCC("hdrl")) {
            if (size < 4)
                return {std::nullopt, QStringLiteral("The header list is damaged")};
            if (size > MaxHeaderList)
                return {std::nullopt,
                        QStringLiteral("The header list is damaged: it claims %1 bytes").arg(size)};
            const QByteArray list = source(pos + 12, size - 4);
            if (list.size() < size - 4)
                return {std::nullopt, QStringLiteral("The file is truncated: it ends inside the "
                                                     "header list (%1 of %2 bytes)")
                                          .arg(totalSize)
                                          .arg(pos + 8 + size)};
            ReadResult r = readHeaderList(list);
            if (r.headers) {
                r.headers->declaredSize = declared;
                r.headers->actualSize = totalSize;
            }
            return r;
        }
        pos += 8 + size + (size & 1);
    }
    return {std::nullopt, QStringLiteral("The file has no AVI header list")};
}

ReadResult readHeaders(const QByteArray &wholeFile)
{
    return readHeaders(
        [&wholeFile](qint64 offset, qint64 size) {
            if (offset >= wholeFile.size())
                return QByteArray();
            return wholeFile.mid(offset, std::min<qint64>(size, wholeFile.size() - offset));
        },
        wholeFile.size());
}

ReadResult readHeadersFromFile(const QString &path)
{
    QFile file;
    try {
        UserFiles::openForReading(file, path);
    } catch (const FileError &e) {
        return {std::nullopt, QStringLiteral("Cannot open the file: %1").arg(e.reason())};
    }
    return readHeaders(
        [&file](qint64 offset, qint64 size) {
            if (!file.seek(offset))
                return QByteArray();
            return file.read(size);
        },
        file.size());
}

namespace {

void appendStream(QStringList &lines, const StreamHeader &s)
{
    const auto line = [&lines](const char *name, qint64 value) {
        lines << QLatin1String(name) + QLatin1Char(' ') + QString::number(value);
    };
    line("fccType", s.fccType);
    line("fccHandler", s.fccHandler);
    line("dwFlags", s.flags);
    line("dwCaps", 0);
    line("wPriority", s.priority);
    line("wLanguage", s.language);
    line("dwScale", s.scale);
    line("dwRate", s.rate);
    line("dwStart", s.start);
    line("dwLength", s.length);
    line("dwInitialFrames", s.initialFrames);
    line("dwSuggestedBufferSize", s.suggestedBufferSize);
    line("dwQuality", s.quality);
    line("dwSampleSize", s.sampleSize);
    lines << QStringLiteral("Frame : (%1, %2)-(%3, %4)")
                 .arg(s.frame.left)
                 .arg(s.frame.top)
                 .arg(s.frame.right)
                 .arg(s.frame.bottom);
    line("dwEditCount", 0);
    line("dwFormatChangeCount", 0);
    lines << QString::fromLatin1(s.name);
}

} // namespace

QStringList report(const ReadResult &result)
{
    QStringList lines{QStringLiteral("File information"), QStringLiteral("================")};
    if (!result.headers) {
        lines << result.error;
        return lines;
    }
    const Headers &h = *result.headers;
    const auto line = [&lines](const char *name, qint64 value) {
        lines << QLatin1String(name) + QLatin1Char(' ') + QString::number(value);
    };
    line("dwMaxBytesPerSec", h.main.maxBytesPerSec);
    line("dwFlags", h.main.flags);
    // The file can be read; nothing here writes or edits it.
    line("dwCaps", 1);
    line("dwStreams", h.main.streams);
    line("dwSuggestedBufferSize", h.main.suggestedBufferSize);
    line("dwWidth", h.main.width);
    line("dwHeight", h.main.height);
    // The file's time scale is its frame period in microseconds.
    line("dwScale", h.main.microSecPerFrame);
    line("dwRate", 1000000);
    line("dwLength", h.main.totalFrames);
    line("dwEditCount", 0);
    lines << QStringLiteral("AVI file");
    if (const StreamHeader *v = h.firstVideo()) {
        lines << QString() << QStringLiteral("Video Stream") << QStringLiteral("============");
        appendStream(lines, *v);
    }
    if (const StreamHeader *a = h.firstAudio()) {
        lines << QString() << QStringLiteral("Audio Stream") << QStringLiteral("============");
        appendStream(lines, *a);
    }
    if (h.actualSize < h.declaredSize)
        lines << QString()
              << QStringLiteral("The file is truncated: %1 of %2 bytes")
                     .arg(h.actualSize)
                     .arg(h.declaredSize);
    return lines;
}

QStringList report(const QString &path)
{
    return report(readHeadersFromFile(path));
}

} // namespace Avi
