// Named FTP and SFTP sites in the settings store.
#include "shell/settings_store.h"
#include "tools/ftp/ftp_sites.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(FtpSites, SavedSitesComeBackInNameOrderWithoutSecrets)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    FtpSettings sftp;
    sftp.host = QStringLiteral("example.org");
    sftp.protocol = FtpProtocol::Sftp;
    sftp.port = 2222;
    sftp.login = QStringLiteral("me");
    sftp.remoteDir = QStringLiteral("/var/www");
    sftp.sshAuth = SshAuth::KeyFile;
    sftp.keyFile = QStringLiteral("/home/me/.ssh/id_ed25519");
    sftp.passphrase = QStringLiteral("never-stored-1");
    FtpSettings ftp;
    ftp.host = QStringLiteral("ftp.example.net");
    ftp.password = QStringLiteral("never-stored-2");
    FtpSite work = FtpSites::fromSettings(QStringLiteral("work"), sftp, QStringLiteral("/w"));
    work.rememberSecret = true;
    QList<FtpSite> sites = FtpSites::put({}, work);
    sites = FtpSites::put(sites, FtpSites::fromSettings(QStringLiteral("Home"), ftp, {}));
    // The same name replaces the earlier site.
    FtpSite changed = work;
    changed.port = 22;
    sites = FtpSites::put(sites, changed);
    ASSERT_EQ(sites.size(), 2);

    {
        SettingsStore store(SettingsStore::Kind::Ini, QStringLiteral("sites.ini"),
                            QStringLiteral("FtpSites"));
        FtpSites::save(store, sites);
    }
    SettingsStore store(SettingsStore::Kind::Ini, QStringLiteral("sites.ini"),
                        QStringLiteral("FtpSites"));
    const QList<FtpSite> loaded = FtpSites::load(store);
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[0].name, QStringLiteral("Home"));
    EXPECT_EQ(loaded[1], changed);
    const FtpSettings back = FtpSites::toSettings(loaded[1]);
    EXPECT_EQ(back.protocol, FtpProtocol::Sftp);
    EXPECT_EQ(back.port, 22);
    EXPECT_EQ(back.keyFile, sftp.keyFile);
    EXPECT_TRUE(back.passphrase.isEmpty());

    QDirIterator it(config.path(), QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        EXPECT_FALSE(text.contains("never-stored")) << f.fileName().toStdString();
        files += text.contains("example.org") ? 1 : 0;
    }
    EXPECT_EQ(files, 1);
}

TEST(FtpSites, EntriesThatCannotBeReadAreLeftOut)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    SettingsStore store(SettingsStore::Kind::Ini, QStringLiteral("sites.ini"),
                        QStringLiteral("FtpSites"));
    store.write(
        QStringLiteral("Sites"),
        QStringLiteral(R"([{"name":"ok","host":"h","protocol":"sftp","port":22,"auth":"agent"},
                                  {"name":"","host":"h","protocol":"ftp","port":21,"auth":"password"},
                                  {"name":"badport","host":"h","protocol":"ftp","port":70000,"auth":"password"},
                                  {"name":"badproto","host":"h","protocol":"gopher","port":21,"auth":"password"},
                                  7])"));
    const QList<FtpSite> sites = FtpSites::load(store);
    ASSERT_EQ(sites.size(), 1);
    EXPECT_EQ(sites[0].sshAuth, SshAuth::Agent);
    store.write(QStringLiteral("Sites"), QStringLiteral("not json"));
    EXPECT_TRUE(FtpSites::load(store).isEmpty());
}

TEST(FtpSites, SecretKeysDifferByServerUserAndMethod)
{
    FtpSite a;
    a.host = QStringLiteral("h");
    a.login = QStringLiteral("u");
    a.protocol = FtpProtocol::Sftp;
    a.port = 22;
    FtpSite b = a;
    b.login = QStringLiteral("v");
    FtpSite c = a;
    c.sshAuth = SshAuth::KeyFile;
    c.keyFile = QStringLiteral("/k");
    FtpSite d = a;
    d.protocol = FtpProtocol::Ftp;
    const QStringList keys = {FtpSites::secretKey(a), FtpSites::secretKey(b),
                              FtpSites::secretKey(c), FtpSites::secretKey(d)};
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 4);
    // The site's own name plays no part: renaming keeps its secret.
    FtpSite renamed = a;
    renamed.name = QStringLiteral("other");
    EXPECT_EQ(FtpSites::secretKey(renamed), FtpSites::secretKey(a));
}

} // namespace
