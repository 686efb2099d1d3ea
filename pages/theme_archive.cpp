#include "pages/theme_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Pages {

namespace {

// Theme pictures are a few kilobytes; anything near this is not a theme.
constexpr zip_uint64_t MaxTotalSize = 64 * 1024 * 1024;

struct ZipCloser
{
    void operator()(zip_t *z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

QString zipError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

bool safeName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') || name.contains(u':'))
        return false;
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    for (const QString &part : parts)
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return false;
    return !parts.isEmpty();
}

struct Opened
{
    ZipPtr zip;
    QStringList names;
    QList<zip_uint64_t> indices;
    QString error;
};

Opened openArchive(const QString &zipPath)
{
    Opened out;
    const QFileInfo info(zipPath);
    if (!info.exists()) {
        out.error = QStringLiteral("The theme archive \"%1\" is missing.").arg(zipPath);
        return out;
    }
    int code = 0;
    out.zip.reset(
        zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!out.zip) {
        out.error = QStringLiteral("The theme archive \"%1\" cannot be read: %2.")
                        .arg(zipPath, zipError(code));
        return out;
    }
    zip_uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(out.zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(out.zip.get(), zip_uint64_t(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME)) {
            out.error = QStringLiteral("The theme archive \"%1\" is damaged.").arg(zipPath);
            return out;
        }
        const QString name = QString::fromUtf8(st.name);
        if (name.endsWith(u'/'))
            continue; // folders are made as their files need them
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(out.zip.get(), zip_uint64_t(i), 0, &system, &attributes);
        const bool link = system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
        if (!safeName(name) || link) {
            out.error =
                QStringLiteral("The theme archive \"%1\" holds \"%2\", which would be written "
                               "outside the chosen folder; nothing was extracted.")
                    .arg(zipPath, name);
            return out;
        }
        total += (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        if (total > MaxTotalSize) {
            out.error =
                QStringLiteral("The theme archive \"%1\" is too large to be a theme.").arg(zipPath);
            return out;
        }
        out.names.append(name);
        out.indices.append(zip_uint64_t(i));
    }
    return out;
}

// A descriptor closed when it goes out of scope.
class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd(Fd &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd &operator=(Fd &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString linkRefusal(const QString &folder, const QString &name)
{
    return QStringLiteral("\"%1\" in the folder \"%2\" is a link; the theme's pictures are only "
                          "written into the chosen folder itself, never through a link. Nothing "
                          "was extracted.")
        .arg(name, folder);
}

// The folders on the way to an entry, walked inside the chosen folder without
// ever following a link: a link planted there (to a folder elsewhere, or
// dangling) would put a picture outside it. With create, missing folders are
// made; without, the walk stops at the first missing one and reports no
// folder (an empty Fd) and no error.
struct Walk
{
    Fd parent;       // the folder that holds the entry's file
    QString leaf;    // the file's own name
    QString refusal; // why the entry cannot be written; empty when it can
};

Walk walkTo(int root, const QString &folder, const QString &name, bool create)
{
    Walk walk;
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    walk.parent = Fd(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    QString sofar;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QByteArray part = QFile::encodeName(parts[i]);
        sofar += (sofar.isEmpty() ? QString() : QStringLiteral("/")) + parts[i];
        if (create && ::mkdirat(walk.parent.get(), part.constData(), 0777) != 0 &&
            errno != EEXIST) {
            walk.refusal = QStringLiteral("\"%1\" cannot be made in \"%2\": %3")
                               .arg(sofar, folder, reason(errno));
            return walk;
        }
        Fd next(::openat(walk.parent.get(), part.constData(),
                         O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0) {
            const int error = errno;
            if (error == ENOENT && !create) {
                walk.parent = Fd();
                return walk;
            }
            struct stat st = {};
            if (::fstatat(walk.parent.get(), part.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(st.st_mode))
                walk.refusal = linkRefusal(folder, sofar);
            else
                walk.refusal = QStringLiteral("\"%1\" cannot be used in \"%2\": %3")
                                   .arg(sofar, folder, reason(error));
            return walk;
        }
        walk.parent = std::move(next);
    }
    walk.leaf = parts.constLast();
    struct stat st = {};
    if (::fstatat(walk.parent.get(), QFile::encodeName(walk.leaf).constData(), &st,
                  AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode))
            walk.refusal = linkRefusal(folder, name);
        else if (!S_ISREG(st.st_mode))
            walk.refusal =
                QStringLiteral("\"%1\" in the folder \"%2\" is not a file; nothing was extracted.")
                    .arg(name, folder);
    }
    return walk;
}

// Writes bytes under a fresh name in parent and renames it over leaf, so a
// failed write leaves an existing file as it was. Returns 0 or the errno.
int writeAtomically(int parent, const QString &leaf, const QByteArray &bytes)
{
    QByteArray temp;
    Fd fd;
    for (int attempt = 0; attempt < 100 && fd.get() < 0; ++attempt) {
        temp = QFile::encodeName(QStringLiteral(".%1.%2").arg(
            leaf, QString::number(QRandomGenerator::global()->generate(), 36)));
        fd = Fd(::openat(parent, temp.constData(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.get() < 0 && errno != EEXIST)
            return errno;
    }
    if (fd.get() < 0)
        return EEXIST;
    int error = 0;
    for (qsizetype done = 0; done < bytes.size() && !error;) {
        const ssize_t n = ::write(fd.get(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            done += n;
    }
    if (!error && ::fsync(fd.get()) != 0)
        error = errno;
    if (!error && ::close(fd.release()) != 0)
        error = errno;
    if (!error &&
        ::renameat(parent, temp.constData(), parent, QFile::encodeName(leaf).constData()) != 0)
        error = errno;
    if (error)
        ::unlinkat(parent, temp.constData(), 0);
    return error;
}

} // namespace

ArchiveListing listArchive(const QString &zipPath)
{
    Opened a = openArchive(zipPath);
    return {a.error.isEmpty() ? a.names : QStringList(), a.error};
}

QStringList existingNames(const QStringList &names, const QString &folder)
{
    QStringList out;
    const QDir dir(folder);
    for (const QString &name : names) {
        // A dangling link holds the name too.
        struct stat st = {};
        if (::lstat(QFile::encodeName(dir.filePath(name)).constData(), &st) == 0)
            out.append(name);
    }
    return out;
}

ExtractResult extractArchive(const QString &zipPath, const QString &folder, ExistingFiles existing)
{
    ExtractResult result;
    Opened a = openArchive(zipPath);
    if (!a.error.isEmpty()) {
        result.error = a.error;
        return result;
    }
    const QDir dir(folder);
    const Fd root(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.get() < 0) {
        const int error = errno;
        result.error =
            error == ENOENT
                ? QStringLiteral("The folder \"%1\" does not exist.").arg(folder)
                : QStringLiteral("The folder \"%1\" cannot be used: %2").arg(folder, reason(error));
        return result;
    }
    // A link in the way refuses the whole archive before anything is written.
    for (const QString &name : std::as_const(a.names)) {
        const Walk walk = walkTo(root.get(), folder, name, false);
        if (!walk.refusal.isEmpty()) {
            result.error = walk.refusal;
            return result;
        }
    }

    // Everything is read and checked first, so a damaged entry leaves the
    // folder as it was.
    QList<QByteArray> contents;
    for (qsizetype i = 0; i < a.names.size(); ++i) {
        zip_file_t *f = zip_fopen_index(a.zip.get(), a.indices[i], 0);
        zip_stat_t st;
        zip_stat_index(a.zip.get(), a.indices[i], 0, &st);
        QByteArray data;
        bool ok = f != nullptr;
        if (ok) {
            data.resize(qsizetype(st.size));
            const zip_int64_t n = zip_fread(f, data.data(), st.size);
            ok = n >= 0 && zip_uint64_t(n) == st.size;
            // Closing reports a failed CRC check.
            ok = zip_fclose(f) == 0 && ok;
        }
        if (!ok) {
            result.error =
                QStringLiteral("The theme archive \"%1\" is damaged (\"%2\" cannot be read); "
                               "nothing was extracted.")
                    .arg(zipPath, a.names[i]);
            return result;
        }
        contents.append(data);
    }

    QStringList created;
    const auto takeBack = [&] {
        // Take back the files this extraction added; a file the user agreed
        // to replace was replaced atomically and keeps the new text.
        for (const QString &path : std::as_const(created))
            QFile::remove(path);
        result.written.clear();
    };
    for (qsizetype i = 0; i < a.names.size(); ++i) {
        const QString target = dir.filePath(a.names[i]);
        // Walked again while writing: the checks above only looked.
        Walk walk = walkTo(root.get(), folder, a.names[i], true);
        if (!walk.refusal.isEmpty()) {
            result.error = walk.refusal;
            takeBack();
            return result;
        }
        struct stat st = {};
        const bool existed = ::fstatat(walk.parent.get(), QFile::encodeName(walk.leaf).constData(),
                                       &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (existed && existing == ExistingFiles::Keep) {
            result.kept.append(a.names[i]);
            continue;
        }
        if (const int error = writeAtomically(walk.parent.get(), walk.leaf, contents[i])) {
            result.error =
                QStringLiteral("\"%1\" cannot be written: %2").arg(target, reason(error));
            takeBack();
            return result;
        }
        result.written.append(target);
        if (!existed)
            created.append(target);
    }
    return result;
}

} // namespace Pages
