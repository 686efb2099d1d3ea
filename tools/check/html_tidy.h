#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>

// What a page check finds, and the one wrapper around libtidy. Each call makes
// its own TidyDoc, so calls on different threads never share one.
namespace PageCheck {

enum class Severity
{
    Error,
    Warning,
    Info
};
QString severityName(Severity severity);

struct Problem
{
    Severity severity = Severity::Warning;
    int line = 0;   // 1-based; 0 when the problem concerns the whole file
    int column = 0; // 1-based, in characters
    QString kind;   // libtidy's message key, or one of ours (see page_check.h)
    QString message;
};

struct FileReport
{
    QString path; // empty for a document never saved
    QList<Problem> problems;
};

} // namespace PageCheck

Q_DECLARE_METATYPE(PageCheck::FileReport)

namespace HtmlTidy {

enum class Encoding
{
    Utf8,
    Windows1252
};
// UTF-8 when the bytes are valid UTF-8, else the usual 8-bit set of old pages.
Encoding guessEncoding(const QByteArray &bytes);

// A URL written in one of the attributes that name a resource.
struct Link
{
    QString url;
    int line = 0;
    int column = 0;
};

struct Control
{
    const std::atomic<bool> *cancel = nullptr;
    // Bytes read so far and in all; called from the parsing thread.
    std::function<void(qint64 done, qint64 total)> progress;
};

struct Parsed
{
    QList<PageCheck::Problem> problems; // libtidy's messages, in its order
    QList<Link> links;
    QSet<QString> anchors; // every id and name attribute value
    QString base;          // the first <base href>, empty when none
    bool cancelled = false;
};

enum class Depth
{
    Full,       // messages, links and anchors
    AnchorsOnly // for pages a link points into
};

// Parses bytes with the rules of the page's own doctype (HTML5 when there is
// none). Only options that change what is reported are set; none that only
// change libtidy's output.
Parsed parse(const QByteArray &bytes, Encoding encoding, Depth depth = Depth::Full,
             const Control &control = {});

// The attributes whose values are URLs of other resources; the name in any
// case of its ASCII letters.
bool isLinkAttribute(const char *name);

} // namespace HtmlTidy
