#include "tools/check/page_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>

namespace PageCheck {

namespace {

bool cancelled(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed);
}

// A scheme of two letters or more, so "C:" is not taken for one.
bool hasScheme(const QString &url, QString *scheme)
{
    static const QRegularExpression re(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const auto m = re.match(url);
    if (!m.hasMatch())
        return false;
    *scheme = m.captured(1).toLower();
    return true;
}

QString decoded(const QString &part)
{
    return QUrl::fromPercentEncoding(part.toUtf8());
}

// The folder relative URLs start from, or empty when they point elsewhere
// than this disk (a remote base) or nowhere (a page never saved).
QString baseFolder(const QString &pageFolder, const QString &base, const QString &siteRoot)
{
    if (base.isEmpty())
        return pageFolder;
    QString scheme;
    if (base.startsWith(QLatin1String("//")))
        return {};
    QString path;
    if (hasScheme(base, &scheme)) {
        if (scheme != QLatin1String("file"))
            return {};
        path = QUrl(base).toLocalFile();
    } else {
        QString b = base.section(QLatin1Char('#'), 0, 0).section(QLatin1Char('?'), 0, 0);
        b = decoded(b);
        if (b.startsWith(QLatin1Char('/')))
            path = siteRoot.isEmpty() ? QString() : siteRoot + b;
        else
            path = pageFolder.isEmpty() ? QString() : pageFolder + QLatin1Char('/') + b;
    }
    if (path.isEmpty())
        return {};
    // A base names a document; its folder is what links start from.
    if (!path.endsWith(QLatin1Char('/')))
        path = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    return QDir::cleanPath(path);
}

bool ignored(const Options &options, const QString &kind)
{
    return options.ignoredKinds.contains(kind, Qt::CaseInsensitive);
}

Problem problem(Severity severity, int line, int column, const char *kind, const QString &message)
{
    return {severity, line, column, QString::fromLatin1(kind), message};
}

FileReport single(const QString &path, Severity severity, const char *kind, const QString &message)
{
    return {path, {problem(severity, 0, 0, kind, message)}};
}

// Read with the system's own calls: a folder check reads thousands of small
// pages, and a file object's set-up would cost more than the reading.
std::optional<QByteArray> readPage(const QString &path, QString *error)
{
    struct stat st;
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = QStringLiteral("not a regular file");
        return std::nullopt;
    }
    if (st.st_size > MaxPageBytes) {
        *error = QStringLiteral("larger than %1 MB").arg(MaxPageBytes >> 20);
        return std::nullopt;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = qt_error_string(errno);
        return std::nullopt;
    }
    // The size may have changed since the stat: read to the end all the same,
    // but never much past the largest page checked.
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled <= MaxPageBytes) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = qt_error_string(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        filled += n;
    }
    ::close(fd);
    bytes.truncate(filled);
    return bytes;
}

bool looksBinary(const QByteArray &bytes)
{
    return bytes.contains('\0');
}

void finish(FileReport &report, const Options &options)
{
    auto &list = report.problems;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Problem &p) { return ignored(options, p.kind); }),
               list.end());
    std::stable_sort(list.begin(), list.end(), [](const Problem &a, const Problem &b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    if (list.size() > MaxProblemsPerFile) {
        const qsizetype all = list.size();
        list.resize(MaxProblemsPerFile);
        list.append(problem(Severity::Info, 0, 0, Kind::TooMany,
                            QStringLiteral("%1 more problems are not listed (%2 in all).")
                                .arg(all - MaxProblemsPerFile)
                                .arg(all)));
    }
}

} // namespace

bool isPageName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
           fileName.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
}

Target resolveLink(const QString &url, const QString &pageFolder, const QString &base,
                   const QString &siteRoot)
{
    const QString u = url.trimmed();
    if (u.isEmpty() || u.startsWith(QLatin1String("//")))
        return {};
    Target t;
    QString scheme;
    if (hasScheme(u, &scheme)) {
        if (scheme != QLatin1String("file"))
            return {};
        const QUrl file(u);
        t.kind = Target::File;
        t.path = QDir::cleanPath(file.toLocalFile());
        t.fragment = file.fragment(QUrl::FullyDecoded);
        return t.path.isEmpty() ? Target{} : t;
    }
    const qsizetype hash = u.indexOf(QLatin1Char('#'));
    QString rest = hash < 0 ? u : u.left(hash);
    if (hash >= 0)
        t.fragment = decoded(u.mid(hash + 1));
    rest = rest.section(QLatin1Char('?'), 0, 0);
    const QString path = decoded(rest);
    if (path.isEmpty()) {
        if (hash < 0 || t.fragment.isEmpty())
            return {};
        t.kind = Target::SamePage;
        return t;
    }
    if (path.startsWith(QLatin1Char('/'))) {
        if (siteRoot.isEmpty())
            return {};
        t.path = QDir::cleanPath(siteRoot + path);
    } else {
        const QString folder = baseFolder(pageFolder, base, siteRoot);
        if (folder.isEmpty())
            return {};
        t.path = QDir::cleanPath(folder + QLatin1Char('/') + path);
    }
    t.kind = Target::File;
    return t;
}

TargetCache::FileKind TargetCache::kindOf(const QString &path)
{
    auto it = m_files.constFind(path);
    if (it != m_files.constEnd())
        return *it;
    // stat only: FIFOs and devices are never opened.
    struct stat st;
    FileKind kind = FileKind::Missing;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        kind = S_ISREG(st.st_mode) ? FileKind::Regular : FileKind::Other;
    m_files.insert(path, kind);
    return kind;
}

bool TargetCache::exists(const QString &path)
{
    return kindOf(path) != FileKind::Missing;
}

bool TargetCache::isRegularFile(const QString &path)
{
    return kindOf(path) == FileKind::Regular;
}

const Target &TargetCache::resolve(const QString &url, const QString &pageFolder,
                                   const QString &base, const QString &siteRoot)
{
    // A page of links that all differ must not make the cache grow for ever.
    constexpr qsizetype MaxTargets = 100000;
    QString key;
    key.reserve(pageFolder.size() + base.size() + siteRoot.size() + url.size() + 3);
    key.append(pageFolder).append(QChar(0)).append(base).append(QChar(0)).append(siteRoot);
    key.append(QChar(0)).append(url);
    auto it = m_targets.constFind(key);
    if (it != m_targets.constEnd())
        return *it;
    if (m_targets.size() >= MaxTargets)
        m_targets.clear();
    return *m_targets.insert(key, resolveLink(url, pageFolder, base, siteRoot));
}

const QSet<QString> *TargetCache::anchorsOf(const QString &path, QString *error)
{
    auto it = m_pages.find(path);
    if (it == m_pages.end()) {
        Entry entry;
        const auto bytes = readPage(path, &entry.error);
        if (bytes && looksBinary(*bytes)) {
            entry.error = QStringLiteral("not a text file");
        } else if (bytes && m_toCheck.remove(path)) {
            // Its own turn comes later: parse it whole once and keep that.
            HtmlTidy::Parsed parsed = HtmlTidy::parse(*bytes, HtmlTidy::guessEncoding(*bytes));
            entry.anchors = parsed.anchors;
            m_ahead.insert(path, std::move(parsed));
        } else if (bytes) {
            entry.anchors = HtmlTidy::parse(*bytes, HtmlTidy::guessEncoding(*bytes),
                                            HtmlTidy::Depth::AnchorsOnly)
                                .anchors;
        }
        it = m_pages.insert(path, entry);
    }
    if (!it->error.isEmpty()) {
        *error = it->error;
        return nullptr;
    }
    return &it->anchors;
}

void TargetCache::willCheck(const QStringList &pages)
{
    for (const QString &p : pages)
        m_toCheck.insert(p);
}

std::optional<HtmlTidy::Parsed> TargetCache::takeAhead(const QString &path)
{
    m_toCheck.remove(path);
    auto it = m_ahead.find(path);
    if (it == m_ahead.end())
        return std::nullopt;
    HtmlTidy::Parsed parsed = std::move(*it);
    m_ahead.erase(it);
    return parsed;
}

void TargetCache::remember(const QString &path, const QSet<QString> &anchors)
{
    m_pages.insert(path, {anchors, {}});
    m_files.insert(path, FileKind::Regular);
}

namespace {

// The one-row report for a page that is not parsed, or nothing.
std::optional<FileReport> refuse(const QString &path, const QByteArray &bytes)
{
    if (looksBinary(bytes))
        return single(path, Severity::Error, Kind::NotText,
                      QStringLiteral("This is not a text page (it holds NUL bytes); it was not "
                                     "checked."));
    if (bytes.size() > MaxPageBytes)
        return single(path, Severity::Error, Kind::TooLarge,
                      QStringLiteral("The page is larger than %1 MB; it was not checked.")
                          .arg(MaxPageBytes >> 20));
    return std::nullopt;
}

FileReport evaluate(HtmlTidy::Parsed &&parsed, const QString &path, const QString &siteRoot,
                    const Options &options, TargetCache &cache)
{
    FileReport report{path, std::move(parsed.problems)};
    QString pageFolder;
    QString canonicalPage;
    if (!path.isEmpty()) {
        const QFileInfo info(path);
        pageFolder = info.absolutePath();
        canonicalPage = QDir::cleanPath(info.absoluteFilePath());
        cache.remember(canonicalPage, parsed.anchors);
    }
    for (const HtmlTidy::Link &link : std::as_const(parsed.links)) {
        const Target &t = cache.resolve(link.url, pageFolder, parsed.base, siteRoot);
        const QSet<QString> *anchors = nullptr;
        QString where;
        if (t.kind == Target::None)
            continue;
        if (t.kind == Target::SamePage) {
            anchors = &parsed.anchors;
            where = QStringLiteral("this page");
        } else if (!cache.exists(t.path)) {
            report.problems.append(problem(Severity::Error, link.line, link.column,
                                           Kind::MissingFile,
                                           QStringLiteral("\"%1\" does not exist (%2)")
                                               .arg(link.url, QDir::toNativeSeparators(t.path))));
            continue;
        } else if (t.fragment.isEmpty()) {
            continue;
        } else if (t.path == canonicalPage) {
            anchors = &parsed.anchors;
            where = QStringLiteral("this page");
        } else {
            if (!isPageName(t.path) || !cache.isRegularFile(t.path))
                continue;
            QString error;
            anchors = cache.anchorsOf(t.path, &error);
            where = QFileInfo(t.path).fileName();
            if (!anchors) {
                report.problems.append(
                    problem(Severity::Warning, link.line, link.column, Kind::Unreadable,
                            QStringLiteral("\"%1\": cannot look for the anchor in %2 (%3)")
                                .arg(link.url, QDir::toNativeSeparators(t.path), error)));
                continue;
            }
        }
        // "#top" scrolls to the top of any page.
        if (t.fragment.isEmpty() || anchors->contains(t.fragment) ||
            t.fragment.compare(QLatin1String("top"), Qt::CaseInsensitive) == 0)
            continue;
        report.problems.append(problem(
            Severity::Error, link.line, link.column, Kind::MissingAnchor,
            QStringLiteral("\"%1\": no id or name \"%2\" in %3").arg(link.url, t.fragment, where)));
    }
    finish(report, options);
    return report;
}

} // namespace

std::optional<FileReport> checkPage(const PageInput &page, const Options &options,
                                    TargetCache &cache, const HtmlTidy::Control &control)
{
    if (auto refused = refuse(page.path, page.bytes))
        return refused;
    const HtmlTidy::Encoding encoding =
        page.encoding ? *page.encoding : HtmlTidy::guessEncoding(page.bytes);
    HtmlTidy::Parsed parsed = HtmlTidy::parse(page.bytes, encoding, HtmlTidy::Depth::Full, control);
    if (parsed.cancelled || cancelled(control.cancel))
        return std::nullopt;
    return evaluate(std::move(parsed), page.path, page.siteRoot, options, cache);
}

std::optional<FileReport> checkFile(const QString &path, const QString &siteRoot,
                                    const Options &options, TargetCache &cache,
                                    const HtmlTidy::Control &control)
{
    if (auto ahead = cache.takeAhead(path))
        return evaluate(std::move(*ahead), path, siteRoot, options, cache);
    QString error;
    const auto bytes = readPage(path, &error);
    if (!bytes)
        return single(path, Severity::Error, Kind::Unreadable,
                      QStringLiteral("Cannot read the file: %1.").arg(error));
    PageInput page;
    page.bytes = *bytes;
    page.path = path;
    page.siteRoot = siteRoot;
    return checkPage(page, options, cache, control);
}

FolderListing listPages(const QString &folder, const std::atomic<bool> *cancel)
{
    FolderListing out;
    QSet<QString> visited;
    QStringList pending{QDir::cleanPath(QFileInfo(folder).absoluteFilePath())};
    while (!pending.isEmpty()) {
        if (cancelled(cancel)) {
            out.cancelled = true;
            return out;
        }
        const QString dir = pending.takeFirst();
        const QString canonical = QFileInfo(dir).canonicalFilePath();
        if (canonical.isEmpty()) {
            out.notes.append(single(dir, Severity::Error, Kind::Unreadable,
                                    QStringLiteral("The folder does not exist.")));
            continue;
        }
        if (visited.contains(canonical)) {
            out.notes.append(single(dir, Severity::Info, Kind::LinkLoop,
                                    QStringLiteral("A link leads to a folder already checked; "
                                                   "not followed.")));
            continue;
        }
        visited.insert(canonical);
        if (::access(QFile::encodeName(dir).constData(), R_OK | X_OK) != 0) {
            out.notes.append(single(dir, Severity::Error, Kind::Unreadable,
                                    QStringLiteral("Cannot read the folder.")));
            continue;
        }
        const QFileInfoList entries = QDir(dir).entryInfoList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
            QDir::Name | QDir::IgnoreCase);
        QStringList subfolders;
        for (const QFileInfo &e : entries) {
            const QString path = e.absoluteFilePath();
            struct stat st;
            const bool found = ::stat(QFile::encodeName(path).constData(), &st) == 0;
            if (found && S_ISDIR(st.st_mode)) {
                subfolders.append(path);
                continue;
            }
            if (!isPageName(e.fileName()))
                continue;
            if (!found)
                out.notes.append(single(path, Severity::Error, Kind::Unreadable,
                                        QStringLiteral("A link to nothing; not read.")));
            else if (!S_ISREG(st.st_mode))
                out.notes.append(single(path, Severity::Warning, Kind::NotAFile,
                                        QStringLiteral("Not a regular file (a pipe or a "
                                                       "device); not read.")));
            else
                out.pages.append(path);
        }
        // Depth first: this folder's subfolders before the ones still waiting.
        pending = subfolders + pending;
    }
    return out;
}

} // namespace PageCheck
