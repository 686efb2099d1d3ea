#pragma once

#include <QByteArray>
#include <QString>

// Fixture files for tests that hand files to the program and read back what
// it wrote.
namespace pagelorn_test {

// Writes bytes to path; a file that cannot be written fails the test.
void writeFile(const QString &path, const QByteArray &bytes);
// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString &path);

} // namespace pagelorn_test
