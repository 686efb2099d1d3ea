#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// What the live view needs to know about the page text, without a browser:
// which element the caret stands in, and the scripts that move the view.
namespace LiveViewRules {

// An element of the page as the browser numbers it: the index-th element
// named tag (lower case) in document order, which is what
// document.getElementsByTagName(tag)[index] finds. Counting per name keeps the
// mapping right when the browser adds elements the text leaves out (html,
// head, body, tbody).
struct Element
{
    QString tag;
    int index = 0;
    bool operator==(const Element &) const = default;
};

// The element whose start tag is the last one opening before the caret
// (a caret inside a start tag stands in that element). Comments, end tags,
// declarations and the contents of script, style, textarea, title and xmp
// elements open nothing. Nothing when no tag opens before the caret.
std::optional<Element> elementAtCaret(const QString &text, qsizetype caret);

// A script that scrolls the element into view only as far as needed.
QString scrollIntoViewScript(const Element &element);
// A script whose result is the view's scroll position as [x, y].
QString readScrollScript();
QString restoreScrollScript(double x, double y);

// How long a refresh of a page of `bytes` may take before the view is given
// up: a big page takes the browser seconds to lay out, and the first refresh
// also starts the web engine.
int loadLimitMs(qsizetype bytes, bool first);

// The folder relative addresses start from when the page has no file yet.
QString untitledBaseFolder();

} // namespace LiveViewRules
