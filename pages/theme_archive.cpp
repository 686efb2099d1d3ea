#include "pages/theme_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

#include <memory>
#include <sys/stat.h>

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
    for (const QString &name : names)
        if (QFileInfo::exists(dir.filePath(name)))
            out.append(name);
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
    if (!dir.exists()) {
        result.error = QStringLiteral("The folder \"%1\" does not exist.").arg(folder);
        return result;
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
    for (qsizetype i = 0; i < a.names.size(); ++i) {
        const QString target = dir.filePath(a.names[i]);
        const bool existed = QFileInfo::exists(target);
        if (existed && existing == ExistingFiles::Keep) {
            result.kept.append(a.names[i]);
            continue;
        }
        const QString parent = QFileInfo(target).absolutePath();
        QSaveFile out(target);
        const bool ok = QDir().mkpath(parent) && out.open(QIODevice::WriteOnly) &&
                        out.write(contents[i]) == contents[i].size() && out.commit();
        if (!ok) {
            result.error =
                QStringLiteral("\"%1\" cannot be written: %2").arg(target, out.errorString());
            // Take back the files this extraction added; a file the user
            // agreed to replace was replaced atomically and keeps the new text.
            for (const QString &path : std::as_const(created))
                QFile::remove(path);
            result.written.clear();
            return result;
        }
        result.written.append(target);
        if (!existed)
            created.append(target);
    }
    return result;
}

} // namespace Pages
