#pragma once

#include <QStringView>

// Where a tag written in a page ends, read as a browser reads it: a quote
// opens an attribute value only where a value begins (after "=" and any
// blanks), and a ">" inside such a value does not end the tag.
namespace TagEnd {

// The index of the ">" that closes the tag whose "<" (or any later point
// inside it, before its attributes) is at from; -1 when the text ends first,
// inside an unclosed quote or not.
qsizetype find(QStringView text, qsizetype from);

} // namespace TagEnd
