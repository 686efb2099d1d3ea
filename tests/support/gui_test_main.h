#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

// Every GUI test runs with its own XDG folders, so settings, backups and the
// clip book never touch the developer's own files or leak between tests.
namespace pagelorn_test {

inline QTemporaryDir &xdgRoot()
{
    static QTemporaryDir dir;
    return dir;
}

inline void prepareEnvironment()
{
    const QByteArray root = xdgRoot().path().toLocal8Bit();
    for (const char *sub : {"config", "data", "cache", "run"})
        QDir().mkpath(QString::fromLocal8Bit(root) + '/' + QString::fromLatin1(sub));
    QFile::setPermissions(QString::fromLocal8Bit(root) + "/run",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_RUNTIME_DIR", root + "/run");
    qputenv("HOME", root);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace pagelorn_test

#define PAGELORN_GUI_TEST_MAIN(TestClass)                                                          \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        pagelorn_test::prepareEnvironment();                                                       \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                               \
        QCoreApplication::setOrganizationName(QStringLiteral("Pagelorn"));                        \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestClass tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
