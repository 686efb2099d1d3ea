#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// What lies around the caret in an HTML page, worked out from a window of the
// document's bytes around it. Every scan is bounded by the window and by the
// limits below, so a page that is not well-formed, or a huge one, costs no
// more than a well-formed small one; where a scan runs out it gives up.
namespace TagContext {

// How far back a tag's "<" is looked for.
inline constexpr qsizetype MaxTagLength = 4096;
// How many tags a search for open elements or a partner visits at most.
inline constexpr int MaxTagsVisited = 5000;

enum class Kind
{
    None,           // nothing to offer here
    ElementName,    // after "<"
    EndTagName,     // after "</"
    AttributeName,  // inside a start tag, where a name may stand
    AttributeValue, // inside an attribute's value
    Entity          // after "&"
};

struct Context
{
    Kind kind = Kind::None;
    QByteArray element;        // the tag's element, as written
    QByteArray attribute;      // for AttributeValue, lower case
    QByteArray prefix;         // what is written of the name or value before the caret
    char quote = 0;            // for AttributeValue: the quote the value is in, if any
    QList<QByteArray> written; // attribute names already in the tag, lower case
};

// text is a window of the document, caret an index into it.
Context analyse(QByteArrayView text, qsizetype caret);

// True when pos lies in a comment or in the content of a script or style
// element, as far as the window shows.
bool inCommentOrRawText(QByteArrayView text, qsizetype pos);

// The elements open at pos, innermost first, at most limit of them, as written.
QList<QByteArray> openElements(QByteArrayView text, qsizetype pos, int limit);

// With the caret right after a ">" just typed: the end tag that closes the
// start tag it ended ("</p>"), or empty when none is due (not a start tag,
// a void element, "/>", a comment, script content, or the end tag follows).
QByteArray endTagFor(QByteArrayView text, qsizetype caret);

struct Tag
{
    qsizetype start = -1; // the "<"
    qsizetype end = -1;   // after the ">"
    bool closing = false;
    QByteArray name; // lower case
};

struct Match
{
    enum State
    {
        NoTag,     // the caret is not in a tag that has a partner
        Matched,   // tag and partner found
        Unmatched, // an end tag that has no start tag
        GaveUp     // the search ran out of window or of tags
    };
    State state = NoTag;
    Tag tag;
    Tag partner;
};

// The tag at the caret (the caret inside it, at its "<" or right after its
// ">") and its partner. startsDocument/endsDocument say whether the window
// reaches the document's start and end, which decides between Unmatched
// and GaveUp.
Match matchAt(QByteArrayView text, qsizetype caret, bool startsDocument, bool endsDocument);

} // namespace TagContext
