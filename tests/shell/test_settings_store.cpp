#include "shell/memory_info.h"
#include "shell/settings_store.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets empty XDG folders so first-start behaviour is real.
class StoreTest : public ::testing::Test
{
protected:
    void SetUp() override { qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit() + "/config"); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(StoreTest, MissingValuesReadAsError)
{
    SettingsStore ini(SettingsStore::Kind::Ini, QStringLiteral("pagelorn.ini"),
                      QStringLiteral("TagChooser"));
    EXPECT_EQ(ini.read(QStringLiteral("url1")), SettingsStore::ErrorValue);
    EXPECT_TRUE(ini.readBool(QStringLiteral("flag"), true));
    EXPECT_FALSE(ini.readBool(QStringLiteral("flag"), false));
}

TEST_F(StoreTest, IniValuesReachAnotherStoreOnTheSameFile)
{
    SettingsStore a(SettingsStore::Kind::Ini, QStringLiteral("pagelorn.ini"),
                    QStringLiteral("TagChooser"));
    SettingsStore b(SettingsStore::Kind::Ini, QStringLiteral("pagelorn.ini"),
                    QStringLiteral("TagChooser"));
    a.write(QStringLiteral("desc3"), QStringLiteral("My page, with a comma = and equals"));
    EXPECT_EQ(b.read(QStringLiteral("desc3")),
              QStringLiteral("My page, with a comma = and equals"));
    EXPECT_TRUE(QFile::exists(m_dir.path() + QStringLiteral("/config/pagelorn.ini")));
}

// Values are written as they are where that reads back the same, and quoted
// otherwise; a file QSettings' own ini format wrote reads back unchanged.
TEST_F(StoreTest, IniValuesReadBackAsWrittenAndFromTheFormerFormat)
{
    const QStringList values{"SpeedNew,9,13",
                             "",
                             "Pagelorn's Homepage",
                             "a;b # c = d",
                             "  two blanks around  ",
                             "\"quoted\"",
                             "C:\\windows\\temp\\",
                             "line\nbreak\ttab",
                             "@Invalid()",
                             "@@twice",
                             "[not a section]",
                             QString::fromUtf8("caf\xc3\xa9 \xe2\x80\x94 \xe6\x97\xa5"),
                             "Error"};
    const QString file = m_dir.path() + QStringLiteral("/config/pagelorn.ini");
    {
        SettingsStore w(SettingsStore::Kind::Ini, QStringLiteral("pagelorn.ini"),
                        QStringLiteral("s"));
        for (int i = 0; i < values.size(); ++i)
            w.write(QStringLiteral("k%1").arg(i), values.at(i));
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    f.close();
    EXPECT_TRUE(text.contains(QLatin1String("\nk0=SpeedNew,9,13\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("\nk4=\"  two blanks around  \"\n")))
        << text.toStdString();
    SettingsStore r(SettingsStore::Kind::Ini, QStringLiteral("pagelorn.ini"), QStringLiteral("s"));
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(r.read(QStringLiteral("k%1").arg(i)), values.at(i)) << i;

    QFile::remove(file);
    {
        QSettings former(file, QSettings::IniFormat);
        for (int i = 0; i < values.size(); ++i)
            former.setValue(QStringLiteral("s/k%1").arg(i), values.at(i));
        former.setValue(QStringLiteral("Tag Chooser/odd key"), QStringLiteral("x"));
    }
    SettingsStore old(SettingsStore::Kind::Ini, QStringLiteral("pagelorn.ini"),
                      QStringLiteral("s"));
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(old.read(QStringLiteral("k%1").arg(i)), values.at(i)) << i;
    SettingsStore spaced(SettingsStore::Kind::Ini, QStringLiteral("pagelorn.ini"),
                         QStringLiteral("Tag Chooser"));
    EXPECT_EQ(spaced.read(QStringLiteral("odd key")), QStringLiteral("x"));
}

TEST_F(StoreTest, RegistryKindKeepsValuesUnderTheOrganisation)
{
    SettingsStore reg(SettingsStore::Kind::Registry,
                      QStringLiteral("Pagelorn Professional Edition"), QStringLiteral("Settings"));
    reg.write(QStringLiteral("Startup"), QStringLiteral("0"));
    SettingsStore again(SettingsStore::Kind::Registry,
                        QStringLiteral("Pagelorn Professional Edition"),
                        QStringLiteral("Settings"));
    EXPECT_EQ(again.read(QStringLiteral("Startup")), QStringLiteral("0"));
    EXPECT_TRUE(QDir(m_dir.path() + QStringLiteral("/config/Pagelorn")).exists());
}

TEST_F(StoreTest, DisabledStoreNeitherReadsNorWrites)
{
    SettingsStore s(SettingsStore::Kind::Ini, QStringLiteral("pagelorn.ini"), QStringLiteral("x"));
    s.write(QStringLiteral("k"), QStringLiteral("v"));
    s.setEnabled(false);
    EXPECT_EQ(s.read(QStringLiteral("k")), SettingsStore::ErrorValue);
    s.write(QStringLiteral("k"), QStringLiteral("changed"));
    s.setEnabled(true);
    EXPECT_EQ(s.read(QStringLiteral("k")), QStringLiteral("v"));
}

TEST(AboutFigures, MemInfoAndThousandsSeparators)
{
    const MemoryFigures m = parseMemInfo("MemTotal:       16000000 kB\nMemFree: 1 kB\n"
                                         "MemAvailable:    4000000 kB\n");
    EXPECT_EQ(m.totalKb, 16000000u);
    EXPECT_EQ(m.loadPercent, 75);
    EXPECT_EQ(formatKb(16000000), QStringLiteral("16,000,000 KB"));
    EXPECT_EQ(formatKb(999), QStringLiteral("999 KB"));
    EXPECT_EQ(formatKb(1000), QStringLiteral("1,000 KB"));
    EXPECT_EQ(parseMemInfo("garbage").totalKb, 0u);
}
