#include "editor/document_text.h"

#include "shell/app_paths.h"
#include "shell/errors.h"
#include "shell/maker.h"
#include "shell/user_files.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace DocumentText {

Eol detectEol(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (bytes[i] == '\n')
            return Eol::Lf;
        if (bytes[i] == '\r')
            return (i + 1 < n && bytes[i + 1] == '\n') ? Eol::CrLf : Eol::Cr;
    }
    return Eol::CrLf;
}

QByteArray eolBytes(Eol eol)
{
    switch (eol) {
    case Eol::Lf:
        return QByteArrayLiteral("\n");
    case Eol::Cr:
        return QByteArrayLiteral("\r");
    case Eol::CrLf:
        break;
    }
    return QByteArrayLiteral("\r\n");
}

QByteArray convertEol(const QByteArray &crlfText, Eol eol)
{
    if (eol == Eol::CrLf)
        return crlfText;
    QByteArray out = crlfText;
    out.replace("\r\n", eolBytes(eol));
    return out;
}

QString crlfLines(const QString &text)
{
    if (!text.contains('\n') && !text.contains('\r'))
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == '\r' || c == '\n') {
            out += QLatin1String("\r\n");
            if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

bool isValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Runs of ASCII, eight bytes at a time: pages are mostly ASCII.
        quint64 word;
        while (i + 8 <= n && (std::memcpy(&word, p + i, 8), (word & 0x8080808080808080ULL) == 0))
            i += 8;
        if (i >= n)
            break;
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t cp;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

QByteArray declaredCharset(const QByteArray &bytes)
{
    // The declaration belongs in the head; look no further than its usual reach.
    static const QRegularExpression meta(
        QStringLiteral("<meta\\b[^>]*?charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9._:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = meta.match(QString::fromLatin1(bytes.left(8192)));
    return m.hasMatch() ? m.captured(1).toLatin1().toLower() : QByteArray();
}

bool isLatin1Charset(const QByteArray &charset)
{
    static const QByteArrayList names = {"iso-8859-1",   "iso8859-1", "latin1",   "latin-1", "l1",
                                         "windows-1252", "cp1252",    "us-ascii", "ascii"};
    return names.contains(charset);
}

QByteArray encodeForDocument(const QString &text, bool utf8Document, bool asciiOnly)
{
    if (utf8Document)
        return text.toUtf8();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t cp = text.at(i).isHighSurrogate() && i + 1 < text.size()
                                ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                : text.at(i).unicode();
        if (cp > 0xFFFF)
            ++i;
        if (cp < (asciiOnly ? 0x80u : 0x100u))
            out.append(char(cp));
        else
            out.append("&#" + QByteArray::number(uint(cp)) + ';');
    }
    return out;
}

QString resourceText(const QString &resourcePath)
{
    QFile f(resourcePath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace('\n', QLatin1String("\r\n"));
    return text;
}

QString creditLink()
{
    QString text = resourceText(QStringLiteral(":/editor/credit_link.txt"));
    text.replace(QLatin1String("{homepage}"), QLatin1String(Maker::HomePage));
    return text;
}

QString defaultPage()
{
    QString text = resourceText(QStringLiteral(":/editor/default_page.txt"));
    text.replace(QLatin1String("{credit}\r\n"), creditLink());
    // The page is shown as its lines; no empty line after "</HTML>".
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text;
}

namespace {

QString reason(int error)
{
    return AppPaths::systemReason(error);
}

// Writes all of bytes to fd; returns 0 or the errno of the failure.
int writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        done += n;
    }
    return ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
}

class Fd
{
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    // Closes now and reports the errno of a failed close (NFS reports late
    // write errors there).
    int close()
    {
        const int fd = std::exchange(m_fd, -1);
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Saving through a link writes the file it points at.
QString resolveLinks(const QString &path)
{
    QFileInfo info(path);
    for (int hops = 0; hops < 40 && info.isSymLink(); ++hops)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

// Writes a new file beside target and renames it over target, keeping the
// old file's mode, owner and group. Returns false (having changed nothing)
// when that cannot keep them, so the caller writes in place instead.
bool replaceByRename(const QString &target, const QByteArray &bytes, const struct stat *old)
{
    const QFileInfo info(target);
    QByteArray temp =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
    Fd fd(::mkstemp(temp.data()));
    if (fd.get() < 0) {
        const int error = errno;
        if (old && (error == EACCES || error == EPERM || error == EROFS))
            return false; // the folder is closed to us, the file may not be
        throw FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(target, reason(error)),
                        reason(error));
    }
    const auto discard = [&temp] { ::unlink(temp.constData()); };
    if (old) {
        struct stat mine = {};
        ::fstat(fd.get(), &mine);
        if ((mine.st_uid != old->st_uid || mine.st_gid != old->st_gid) &&
            ::fchown(fd.get(), old->st_uid, old->st_gid) != 0) {
            discard();
            return false;
        }
        // After fchown, which clears the set-id bits.
        ::fchmod(fd.get(), old->st_mode & 07777);
    } else {
        ::fchmod(fd.get(), 0666 & ~currentUmask());
    }
    int error = writeAll(fd.get(), bytes);
    const int closeError = fd.close();
    if (!error)
        error = closeError;
    if (!error && ::rename(temp.constData(), QFile::encodeName(target).constData()) != 0)
        error = errno;
    if (error) {
        discard();
        throw FileError(QStringLiteral("Cannot write file \"%1\". %2").arg(target, reason(error)),
                        reason(error));
    }
    return true;
}

// Writes over the existing file itself (keeping its inode, so hard links,
// owner and every attribute stay), after copying the old text to a safety
// copy in the data folder; a failed write puts the old text back.
void replaceInPlace(const QString &target, const QByteArray &bytes)
{
    const QByteArray old = readFile(target);
    const QString safety =
        AppPaths::dataDir() + QStringLiteral("/safety-") + QFileInfo(target).fileName();
    AppPaths::writePrivateFile(safety, old);
    Fd fd(::open(QFile::encodeName(target).constData(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = errno;
        QFile::remove(safety);
        throw FileError(QStringLiteral("Cannot write file \"%1\". %2").arg(target, reason(error)),
                        reason(error));
    }
    int error = ::ftruncate(fd.get(), 0) == 0 ? writeAll(fd.get(), bytes) : errno;
    if (!error)
        error = fd.close();
    if (error) {
        // Put the old text back; what does not fit stays in the safety copy.
        Fd again(::open(QFile::encodeName(target).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC));
        if (again.get() >= 0 && writeAll(again.get(), old) == 0 && again.close() == 0) {
            QFile::remove(safety);
            throw FileError(
                QStringLiteral("Cannot write file \"%1\". %2").arg(target, reason(error)),
                reason(error));
        }
        throw FileError(QStringLiteral("Cannot write file \"%1\". %2\nIts previous text is kept in "
                                       "\"%3\".")
                            .arg(target, reason(error), safety),
                        reason(error));
    }
    QFile::remove(safety);
}

} // namespace

qsizetype longestLine(const QByteArray &data, char eol)
{
    qsizetype longest = 0;
    const char *p = data.constData();
    const char *end = p + data.size();
    while (p < end) {
        const void *found = std::memchr(p, eol, size_t(end - p));
        const char *next = found ? static_cast<const char *>(found) : end;
        longest = std::max(longest, qsizetype(next - p));
        p = next + 1;
    }
    return longest;
}

Survey survey(const QByteArray &bytes)
{
    Survey s;
    s.charset = declaredCharset(bytes);
    s.utf8 = (s.charset.isEmpty() || s.charset == "utf-8" || s.charset == "utf8") &&
             isValidUtf8(bytes);
    s.eol = detectEol(bytes);
    s.longestLine = longestLine(bytes, s.eol == Eol::Cr ? '\r' : '\n');
    return s;
}

QByteArray readFile(const QString &path)
{
    return UserFiles::readAll(path);
}

void writeFileAtomic(const QString &path, const QByteArray &bytes)
{
    const QString target = resolveLinks(path);
    struct stat st = {};
    const bool exists = ::stat(QFile::encodeName(target).constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        throw FileError(QStringLiteral("\"%1\" is a folder, not a file.").arg(path));
    if (exists && !S_ISREG(st.st_mode))
        throw FileError(QStringLiteral("\"%1\" is not a regular file (it is a device, pipe or "
                                       "socket). Only regular files can be saved.")
                            .arg(path));
    // A file with other names must keep its inode, or those names would go
    // on showing the old text.
    if (exists && st.st_nlink > 1) {
        replaceInPlace(target, bytes);
        return;
    }
    if (!replaceByRename(target, bytes, exists ? &st : nullptr))
        replaceInPlace(target, bytes);
}

FileStamp FileStamp::of(const QString &path)
{
    FileStamp s;
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

} // namespace DocumentText
