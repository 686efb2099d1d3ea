#pragma once

#include <QString>

// Writing tags in lower case: the element and attribute names of the tags in
// a text are lower-cased; attribute values, text, comments, script and style
// content and server blocks ("<% %>") stay exactly as they are.
namespace NameCase {

QString lowerTagNames(const QString &html);

} // namespace NameCase
