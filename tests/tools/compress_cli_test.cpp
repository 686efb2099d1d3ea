#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class CompressCli : public testing::Test
{
protected:
    struct Run
    {
        int exitCode;
        QString error;
    };

    Run run(const QStringList &arguments, int timeoutMs = 30000)
    {
        QProcess process;
        process.start(QStringLiteral(PAGELORN_COMPRESS_EXE), arguments);
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "pagelorn-compress did not end within " << timeoutMs << " ms";
        }
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
    }
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    void write(const char *name, const QByteArray &bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const char *name)
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(CompressCli, CompressesSourceIntoTarget)
{
    write("in.htm", "<p align=\"center\">\r\n<strong>a</strong>   b</p>\r\n");
    const Run r = run({path("in.htm"), path("out.htm")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(read("out.htm"), "<center><b>a</b> b</center>");
}

TEST_F(CompressCli, MissingSourceFailsWithMessage)
{
    const Run r = run({path("missing.htm"), path("out.htm")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.error.contains(path("missing.htm"))) << r.error.toStdString();
    EXPECT_FALSE(QFile::exists(path("out.htm")));
}

// A device would be read for ever (until memory runs out) and a pipe nobody
// writes to would block: both are refused at once, like a folder.
TEST_F(CompressCli, NonRegularSourceFailsAtOnceWithMessage)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    const struct
    {
        QString source;
        const char *says;
    } cases[] = {{"/dev/zero", "not a regular file"},
                 {path("pipe"), "not a regular file"},
                 {m_dir.path(), "folder"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        const Run r = run({c.source, path("out.htm")}, 10000);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_TRUE(r.error.contains(c.source)) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QLatin1String(c.says))) << r.error.toStdString();
        EXPECT_FALSE(QFile::exists(path("out.htm")));
    }
}

TEST_F(CompressCli, EmptySourceWritesNoTarget)
{
    write("empty.htm", "");
    const Run r = run({path("empty.htm"), path("out.htm")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.error.contains(QStringLiteral("empty"))) << r.error.toStdString();
    EXPECT_FALSE(QFile::exists(path("out.htm")));
}

TEST_F(CompressCli, UnwritableTargetFailsWithMessage)
{
    write("in.htm", "<p>x</p>");
    const Run r = run({path("in.htm"), path("no/folder/out.htm")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.error.contains(QStringLiteral("cannot write"))) << r.error.toStdString();
}

TEST_F(CompressCli, WrongArgumentsShowUsage)
{
    const Run r = run({path("in.htm")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.error.contains(QStringLiteral("usage"))) << r.error.toStdString();
}

} // namespace
