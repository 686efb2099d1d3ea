#pragma once

#include <QString>

// The fixed texts of the DHTML tools live under :/dhtml/ as files of lines.
namespace Dhtml {

// A stored text as its holder inserts it: each line followed by CR LF.
// Throws PagelornError when the program was built without it.
QString storedText(const QString &name);

} // namespace Dhtml
