#include "shell/app_paths.h"
#include "shell/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A folder found unsafe is replaced for the rest of the process, so each
// attack runs in a child process of its own; the child reports by exit code.
bool holdsInFreshProcess(const std::function<bool()> &check)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(check() ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Each case runs with its own XDG_RUNTIME_DIR (a fresh folder of mode 0700).
class RuntimeFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_xdg = m_root.filePath(QStringLiteral("run"));
        ASSERT_EQ(::mkdir(local(m_xdg).constData(), 0700), 0);
        qputenv("XDG_RUNTIME_DIR", local(m_xdg));
    }

    QTemporaryDir m_root;
    QString m_xdg;
};

} // namespace

TEST_F(RuntimeFolder, IsAPrivateFolderOfOurs)
{
    const QString dir = AppPaths::runtimeDir();
    EXPECT_EQ(dir, m_xdg + QStringLiteral("/pagelorn"));
    struct stat st = {};
    ASSERT_EQ(::lstat(local(dir).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_TRUE(AppPaths::previewFile().startsWith(dir + '/'));
    EXPECT_TRUE(AppPaths::dhtmlTestFile().startsWith(dir + '/'));
}

TEST_F(RuntimeFolder, ALinkPlantedAtAFileNameIsReplacedNotFollowed)
{
    const QString victim = m_root.filePath(QStringLiteral("victim.txt"));
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("precious");
    v.close();
    const QString preview = AppPaths::previewFile();
    ASSERT_EQ(::symlink(local(victim).constData(), local(preview).constData()), 0);
    AppPaths::writePrivateFile(preview, "<P>page</P>");
    EXPECT_EQ(contents(victim), QByteArray("precious"));
    struct stat st = {};
    ASSERT_EQ(::lstat(local(preview).constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(contents(preview), QByteArray("<P>page</P>"));
}

TEST_F(RuntimeFolder, AFolderOthersControlIsNotUsed)
{
    // Writable by everybody and without the sticky bit: anyone could swap
    // our folder for a link.
    ASSERT_EQ(::chmod(local(m_xdg).constData(), 0777), 0);
    EXPECT_TRUE(holdsInFreshProcess([this] {
        const QString dir = AppPaths::runtimeDir();
        return !dir.startsWith(m_xdg) && AppPaths::isPrivateDir(dir) &&
               AppPaths::previewFile().startsWith(dir + '/');
    }));
}

TEST_F(RuntimeFolder, AFolderSwappedForALinkIsRefused)
{
    const QString elsewhere = m_root.filePath(QStringLiteral("elsewhere"));
    ASSERT_EQ(::mkdir(local(elsewhere).constData(), 0700), 0);
    ASSERT_EQ(::symlink(local(elsewhere).constData(), local(m_xdg + "/pagelorn").constData()), 0);
    EXPECT_TRUE(holdsInFreshProcess([this] {
        const QString dir = AppPaths::runtimeDir();
        AppPaths::writePrivateFile(AppPaths::previewFile(), "x");
        return AppPaths::isPrivateDir(dir) && !dir.startsWith(m_xdg);
    }));
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}
