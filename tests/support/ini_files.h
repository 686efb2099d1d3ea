#pragma once

#include <QString>

// Settings files for tests of what the program stores: each test names its
// own file so that no test sees another's values.
namespace pagelorn_test {

// The name of a settings file in the config folder, removed if it was there.
QString freshIni(const char *name);
// The text of a settings file in the config folder; a missing one fails the test.
QString iniText(const QString &file);

} // namespace pagelorn_test
