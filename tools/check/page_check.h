#pragma once

#include "tools/check/html_tidy.h"

#include <QHash>
#include <QStringList>

#include <atomic>
#include <optional>

// Checks one page or every page under a folder: libtidy's findings on the
// markup, plus links to local files and anchors that do not exist.
namespace PageCheck {

// Kinds of problem found here rather than by libtidy.
namespace Kind {
inline constexpr char MissingFile[] = "MISSING_FILE";
inline constexpr char MissingAnchor[] = "MISSING_ANCHOR";
inline constexpr char NotText[] = "NOT_TEXT";
inline constexpr char TooLarge[] = "TOO_LARGE";
inline constexpr char Unreadable[] = "UNREADABLE";
inline constexpr char NotAFile[] = "NOT_A_FILE";
inline constexpr char LinkLoop[] = "LINK_LOOP";
inline constexpr char TooMany[] = "TOO_MANY";
} // namespace Kind

// Pages larger than this are not parsed.
inline constexpr qint64 MaxPageBytes = qint64(64) << 20;
// Rows kept per file; one more row says how many were left out.
inline constexpr int MaxProblemsPerFile = 10000;

struct Options
{
    QStringList ignoredKinds; // message kinds not reported
};

// Where a URL written in a page points on this disk.
struct Target
{
    enum Kind
    {
        None,     // remote, or nothing to check
        SamePage, // a fragment of the page itself
        File
    };
    Kind kind = None;
    QString path;
    QString fragment; // decoded; empty when the URL has none
};

// pageFolder is empty for a page never saved; base is its <base href>;
// siteRoot, when known, is where URLs starting with "/" begin.
Target resolveLink(const QString &url, const QString &pageFolder, const QString &base,
                   const QString &siteRoot);

// True for names of pages whose anchors can be looked into.
bool isPageName(const QString &fileName);

// Anchors of pages that links point into, each page parsed once, whether
// files exist, each stat'ed once, and where links point, each URL of a folder
// resolved once. Files are only stat'ed unless they are regular pages. Used by
// one thread at a time.
class TargetCache
{
public:
    bool exists(const QString &path);
    bool isRegularFile(const QString &path);
    // resolveLink, remembered: the pages of a folder share most of their links.
    const Target &resolve(const QString &url, const QString &pageFolder, const QString &base,
                          const QString &siteRoot);
    // Null with error set when the page cannot be read.
    const QSet<QString> *anchorsOf(const QString &path, QString *error);
    void remember(const QString &path, const QSet<QString> &anchors);
    // Pages this thread is about to check: one that a link points into before
    // its turn is parsed whole, once, and kept for its turn.
    void willCheck(const QStringList &pages);
    std::optional<HtmlTidy::Parsed> takeAhead(const QString &path);

private:
    struct Entry
    {
        QSet<QString> anchors;
        QString error;
    };
    enum class FileKind : char
    {
        Missing,
        Regular,
        Other
    };
    FileKind kindOf(const QString &path);

    QHash<QString, FileKind> m_files;
    QHash<QString, Target> m_targets;
    QHash<QString, Entry> m_pages;
    QSet<QString> m_toCheck;
    QHash<QString, HtmlTidy::Parsed> m_ahead;
};

struct PageInput
{
    QByteArray bytes;
    QString path;                               // empty for a page never saved
    std::optional<HtmlTidy::Encoding> encoding; // guessed when unset
    QString siteRoot;
};

// Returns nothing when cancelled.
std::optional<FileReport> checkPage(const PageInput &page, const Options &options,
                                    TargetCache &cache, const HtmlTidy::Control &control = {});
// Reads the file, then checks it as above; a file that cannot be read gives
// one row saying why.
std::optional<FileReport> checkFile(const QString &path, const QString &siteRoot,
                                    const Options &options, TargetCache &cache,
                                    const HtmlTidy::Control &control = {});

struct FolderListing
{
    QStringList pages;       // .htm and .html files, sorted, depth first
    QList<FileReport> notes; // entries that were skipped, and why
    bool cancelled = false;
};
// Follows links to folders but never into a folder already visited.
FolderListing listPages(const QString &folder, const std::atomic<bool> *cancel = nullptr);

} // namespace PageCheck
