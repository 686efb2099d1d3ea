#include "ini_files.h"
#include "shell/app_paths.h"
#include "shell/settings_keys.h"
#include "shell/settings_store.h"
#include "shell/window_positions.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

using pagelorn_test::freshIni;
using pagelorn_test::iniText;
using WindowPositions::Record;
using WindowPositions::State;

namespace {

} // namespace

TEST(WindowPositionRecord, RoundTripsUnderTheClassName)
{
    const QString file = freshIni("positions");
    SettingsStore store(SettingsStore::Kind::Ini, file, QStringLiteral("position"));
    const Record saved{12, 34, 640, 480, true, State::Maximised};
    WindowPositions::write(store, QStringLiteral("TFrameForm"), saved);
    store.sync();

    const QString text = iniText(file);
    EXPECT_TRUE(text.contains(QLatin1String("[position]")));
    for (const char *line :
         {"TFrameForm_Width=640", "TFrameForm_Height=480", "TFrameForm_Top=34",
          "TFrameForm_Left=12", "TFrameForm_Visible=1", "TFrameForm_WindowState=3"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << " in\n" << text.toStdString();

    SettingsStore reader(SettingsStore::Kind::Ini, file, QStringLiteral("position"));
    EXPECT_EQ(WindowPositions::read(reader, QStringLiteral("TFrameForm"), Record{}), saved);
}

TEST(WindowPositionRecord, MissingOrBadValuesKeepTheCurrentOnes)
{
    const QString file = freshIni("bad_positions");
    SettingsStore store(SettingsStore::Kind::Ini, file, QStringLiteral("position"));
    store.write(QStringLiteral("TInfo_Left"), QStringLiteral("abc"));
    store.write(QStringLiteral("TInfo_Top"), QStringLiteral("Error"));
    store.write(QStringLiteral("TInfo_Width"), QStringLiteral("0"));
    store.write(QStringLiteral("TInfo_Height"), QStringLiteral("300"));
    store.write(QStringLiteral("TInfo_WindowState"), QStringLiteral("7"));
    store.write(QStringLiteral("TInfo_Visible"), QStringLiteral("maybe"));
    const Record current{1, 2, 3, 4, true, State::Minimised};
    EXPECT_EQ(WindowPositions::read(store, QStringLiteral("TInfo"), current), current);
    EXPECT_EQ(WindowPositions::read(store, QStringLiteral("TOther"), current), current);
}

TEST(SettingsStore, ErrorForMissingValuesAndForALiteralError)
{
    const QString file = freshIni("error_value");
    SettingsStore store(SettingsStore::Kind::Ini, file, QStringLiteral("TagChooser"));
    EXPECT_EQ(store.read(QStringLiteral("url3")), SettingsStore::ErrorValue);
    store.write(QStringLiteral("url3"), QStringLiteral("Error"));
    EXPECT_EQ(store.read(QStringLiteral("url3")), SettingsStore::ErrorValue);
    store.write(QStringLiteral("url3"), QString());
    EXPECT_EQ(store.read(QStringLiteral("url3")), QString()) << "empty is a value, not missing";
}

TEST(SettingsStore, GoneListenersRunOnceWhileTheStoreCanStillWrite)
{
    const QString file = freshIni("gone");
    int removedCalls = 0;
    {
        SettingsStore store(SettingsStore::Kind::Ini, file, QStringLiteral("S"));
        store.addGoneListener(
            [&store] { store.write(QStringLiteral("last"), QStringLiteral("v")); });
        const int removed = store.addGoneListener([&removedCalls] { ++removedCalls; });
        store.removeGoneListener(removed);
    }
    EXPECT_EQ(removedCalls, 0);
    SettingsStore reader(SettingsStore::Kind::Ini, file, QStringLiteral("S"));
    EXPECT_EQ(reader.read(QStringLiteral("last")), QStringLiteral("v"));
}

TEST(SettingKeys, FavouriteKeysAndDefaults)
{
    QStringList names;
    for (const auto *group : {&SettingKeys::LinkFavourites, &SettingKeys::EmailFavourites})
        for (const SettingKeys::Favourite &f : *group)
            names << QString::fromLatin1(f.description.name) << QString::fromLatin1(f.address.name);
    EXPECT_EQ(names, (QStringList{"desc1", "url1", "desc2", "url2", "desc3", "url3", "desc4",
                                  "url4", "desc5", "email1", "desc6", "email2", "desc7", "email3",
                                  "desc8", "email4"}));
    EXPECT_STREQ(SettingKeys::LinkFavourites[0].description.defaultValue, "Pagelorn's Homepage");
    EXPECT_STREQ(SettingKeys::EmailFavourites[0].description.defaultValue,
                 "Mail Tormlund about Pagelorn");
}
