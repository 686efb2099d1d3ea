#pragma once

#include <QSettings>

// The text of the program's ini files ("pagelorn.ini"): "[section]" headers
// and one "key=value" line per setting, the value written as it is, so that a
// toolbar button reads "Button1=SpeedNew,9,13". QSettings' own ini format
// quotes every value holding a comma and reads an unquoted comma list back as
// a list, which would turn such a line into something else.
//
// Only values that would not read back the same are quoted, with backslash
// escapes: leading or trailing blanks, a backslash, a double quote, a control
// character. Files written by QSettings' own ini format read back unchanged.
namespace PlainIni {

// Registered with QSettings on first use.
QSettings::Format format();

bool read(QIODevice &device, QSettings::SettingsMap &map);
bool write(QIODevice &device, const QSettings::SettingsMap &map);

} // namespace PlainIni
