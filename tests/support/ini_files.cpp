#include "ini_files.h"

#include "shell/app_paths.h"

#include <QFile>

#include <gtest/gtest.h>

namespace pagelorn_test {

QString freshIni(const char *name)
{
    const QString file = QStringLiteral("test_%1.ini").arg(QString::fromLatin1(name));
    QFile::remove(AppPaths::configDir() + '/' + file);
    return file;
}

QString iniText(const QString &file)
{
    QFile f(AppPaths::configDir() + '/' + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

} // namespace pagelorn_test
