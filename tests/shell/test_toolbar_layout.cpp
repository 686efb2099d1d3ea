#include "ini_files.h"
#include "shell/app_paths.h"
#include "shell/errors.h"
#include "shell/settings_keys.h"
#include "shell/settings_store.h"
#include "shell/toolbar_layout.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

using pagelorn_test::freshIni;
using pagelorn_test::iniText;

namespace {

QStringList captions(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        for (const ToolbarButton &b : ToolbarButtons::all())
            if (b.name == n)
                out.append(b.caption);
    return out;
}

ToolbarLayout design()
{
    ToolbarLayout d;
    for (const QString &name : ToolbarButtons::defaultLayout(ToolbarButtons::all()))
        d.buttons.append({name, 0, 0});
    return d;
}

QStringList knownNames()
{
    QStringList out;
    for (const ToolbarButton &b : ToolbarButtons::all())
        out.append(b.name);
    return out;
}

} // namespace

TEST(ToolbarButtons, SectionsAndDefaultLayoutOfTheProgramsTable)
{
    const QList<ToolbarButton> &all = ToolbarButtons::all();
    EXPECT_EQ(ToolbarButtons::sections(all),
              (QStringList{"File", "Edit", "Formatting", "Standard", "Forms", "Tools", "Script",
                           "DHTML", "ASP", "Cookies", "Help"}));
    EXPECT_EQ(captions(ToolbarButtons::defaultLayout(all)),
              (QStringList{"New",    "Open",  "Save",    "Cut",        "Copy",      "Paste",
                           "Undo",   "Redo",  "Bold",    "Italic",     "Underline", "Left",
                           "Center", "Right", "Justify", "Break Line", "Paragrafh", "Link",
                           "Image",  "Table", "List",    "Comment",    "Font",      "Help"}));
    QMap<QString, int> perSection;
    for (const ToolbarButton &b : all)
        ++perSection[b.section];
    const QMap<QString, int> expected{{"File", 4},      {"Edit", 8},  {"Formatting", 31},
                                      {"Standard", 24}, {"Forms", 7}, {"Tools", 19},
                                      {"Script", 9},    {"DHTML", 9}, {"ASP", 2},
                                      {"Cookies", 11},  {"Help", 1}};
    EXPECT_EQ(perSection, expected);
}

TEST(ToolbarButtons, TextButtonsAndCommandsWhereCaptionsDiffer)
{
    QMap<QString, QPair<QString, QString>> byCaption; // caption -> text, command
    for (const ToolbarButton &b : ToolbarButtons::all())
        if (b.section != QLatin1String("DHTML"))
            byCaption.insert(b.caption, {b.text, b.command});
    const QList<std::tuple<const char *, const char *, const char *>> rows{
        {"Break Line", "BR", "LineBreak"},
        {"Paragrafh", "P", "Paragraph"},
        {"Font Size -1", "-1", "FontSizeMinus"},
        {"Supscript", "SP", "SuperScript"},
        {"Image", "", "Picture"},
        {"Table", "", "TableEditor"},
        {"Dropdown", "", "FormCombobox"},
        {"Embed Sound", "", "Embed"},
        {"Noframes", "", "NoFrames"},
        {"JavaScript Samples 4", "J4", "JavaScriptSamples4"},
        {"Help", "", "HelpContent"},
        {"File", "", "InsertFile"},
    };
    for (const auto &[caption, text, command] : rows) {
        ASSERT_TRUE(byCaption.contains(QString::fromLatin1(caption))) << caption;
        EXPECT_EQ(byCaption.value(QString::fromLatin1(caption)).first, QString::fromLatin1(text))
            << caption;
        EXPECT_EQ(byCaption.value(QString::fromLatin1(caption)).second,
                  QString::fromLatin1(command))
            << caption;
    }
}

TEST(ToolbarButtons, MalformedTablesNameTheLine)
{
    const QList<std::pair<const char *, const char *>> cases{
        {"too few fields", "File\tSpeedNew\tNew\t\t\t1\n"},
        {"bad flag", "File\tSpeedNew\tNew\t\t\tyes\tNew\n"},
        {"blank in name", "File\tSpeed New\tNew\t\t\t1\tNew\n"},
        {"comma in name", "File\tSpeed,New\tNew\t\t\t1\tNew\n"},
        {"no command", "File\tSpeedNew\tNew\t\t\t1\t\n"},
        {"name twice", "File\tA\tNew\t\t\t1\tNew\nEdit\tA\tCut\t\t\t1\tCut\n"},
    };
    for (const auto &[label, table] : cases) {
        try {
            ToolbarButtons::parse(QString::fromLatin1(table));
            ADD_FAILURE() << label << ": no error";
        } catch (const PagelornError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String("line"))) << label;
        }
    }
    EXPECT_EQ(
        ToolbarButtons::parse(QStringLiteral("# c\n\nFile\tA\tNew\tN\tdoc\t0\tNew\r\n")).size(), 1);
}

TEST(ToolbarLayouts, SavedKeysReadBackTheSameLayout)
{
    const QString file = freshIni("round_trip");
    SettingsStore store(SettingsStore::Kind::Ini, file, QStringLiteral("TFrameFormSpeedBar1"));
    ToolbarLayout saved;
    saved.side = ToolbarLayout::Left;
    saved.width = 31;
    saved.buttons = {{"SpeedHelp", 3, 3}, {"SpeedH2", 3, 29}, {"SpeedNew", 3, 55}};
    ToolbarLayouts::save(store, saved, 96);

    const QString text = iniText(file);
    for (const char *line :
         {"[TFrameFormSpeedBar1]", "Position=3", "Width=31", "PixelsPerInch=96", "BtnWidth=24",
          "BtnHeight=23", "\nButton1=SpeedHelp,3,3\n", "\nButton3=SpeedNew,3,55\n", "Count=3"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << " in\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Version=%1").arg(ToolbarLayout::CurrentVersion)));

    SettingsStore reader(SettingsStore::Kind::Ini, file, QStringLiteral("TFrameFormSpeedBar1"));
    const ToolbarLayout back = ToolbarLayouts::restore(reader, design(), knownNames(), 96);
    EXPECT_EQ(back.side, ToolbarLayout::Left);
    EXPECT_EQ(back.width, 31);
    EXPECT_EQ(back.buttons, saved.buttons);

    // A shorter layout leaves no button keys of the longer one behind.
    saved.buttons = {{"SpeedOpen", 0, 0}};
    ToolbarLayouts::save(store, saved, 96);
    EXPECT_FALSE(iniText(file).contains(QLatin1String("Button2")));
    EXPECT_EQ(ToolbarLayouts::restore(reader, design(), knownNames(), 96).buttonNames(),
              QStringList{"SpeedOpen"});
}

// A layout file as another program or an older version of this one wrote it:
// plain comma lists, quoted lists, blanks after the commas.
TEST(ToolbarLayouts, LayoutFilesInEveryFormReadBack)
{
    const QString file = freshIni("by_hand");
    {
        QFile f(AppPaths::configDir() + '/' + file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[TFrameFormSpeedBar1]\r\n"
                               "Position=1\r\nWidth=29\r\nVersion=%1\r\nPixelsPerInch=96\r\n"
                               "BtnWidth=24\r\nBtnHeight=23\r\n"
                               "Button1=SpeedNew,9,13\r\n"
                               "Button2=\"SpeedOpen,35,13\"\r\n"
                               "Button3=SpeedHelp, 61, 13\r\n"
                               "Count=3\r\n")
                    .arg(ToolbarLayout::CurrentVersion)
                    .toLatin1());
    }
    SettingsStore store(SettingsStore::Kind::Ini, file, QStringLiteral("TFrameFormSpeedBar1"));
    const ToolbarLayout back = ToolbarLayouts::restore(store, design(), knownNames(), 96);
    EXPECT_EQ(back.width, 29);
    EXPECT_EQ(back.buttons,
              (QList<ToolbarLayout::Placed>{
                  {"SpeedNew", 9, 13}, {"SpeedOpen", 35, 13}, {"SpeedHelp", 61, 13}}));
}

// Each row writes a few values over a good layout (left side, two buttons)
// and names what survives.
TEST(ToolbarLayouts, DamagedOrForeignLayoutsFallBackToTheDesign)
{
    struct Row
    {
        const char *label;
        QList<std::pair<const char *, const char *>> overwrite;
        int readAtDpi;
        bool sideKept;
        QStringList buttons; // empty: the design's
    };
    const QStringList good{"SpeedCut", "SpeedH1"};
    const QList<Row> rows{
        {"intact", {}, 96, true, good},
        {"older version", {{"Version", "1"}}, 96, false, {}},
        {"newer version", {{"Version", "99"}}, 96, false, {}},
        {"version missing", {{"Version", ""}}, 96, false, {}},
        {"other resolution", {}, 120, true, {}},
        {"resolution not a number", {{"PixelsPerInch", "many"}}, 96, true, {}},
        {"count not a number", {{"Count", "two"}}, 96, true, {}},
        {"count zero", {{"Count", "0"}}, 96, true, {}},
        {"count absurd", {{"Count", "99999999"}}, 96, true, {}},
        {"side out of range", {{"Position", "9"}}, 96, false, good},
        {"unknown button skipped", {{"Button1", "SpeedGone,1,1"}}, 96, true, {"SpeedH1"}},
        {"only unknown buttons", {{"Button1", "Gone"}, {"Button2", ""}}, 96, true, {}},
        {"duplicate button", {{"Button2", "SpeedCut"}}, 96, true, {"SpeedCut"}},
        {"blank separators and bad places", {{"Button1", "  SpeedCut  x y"}}, 96, true, good},
        {"count beyond the keys", {{"Count", "5"}}, 96, true, good},
    };
    for (const Row &row : rows) {
        const QString file = freshIni("damaged");
        SettingsStore store(SettingsStore::Kind::Ini, file, QStringLiteral("S"));
        ToolbarLayout saved;
        saved.side = ToolbarLayout::Left;
        saved.buttons = {{"SpeedCut", 1, 2}, {"SpeedH1", 3, 4}};
        ToolbarLayouts::save(store, saved, 96);
        for (const auto &[key, value] : row.overwrite) {
            if (*value)
                store.write(QString::fromLatin1(key), QString::fromLatin1(value));
            else
                store.remove(QString::fromLatin1(key));
        }
        const ToolbarLayout back =
            ToolbarLayouts::restore(store, design(), knownNames(), row.readAtDpi);
        EXPECT_EQ(back.side, row.sideKept ? ToolbarLayout::Left : ToolbarLayout::Top) << row.label;
        EXPECT_EQ(back.buttonNames(), row.buttons.isEmpty() ? design().buttonNames() : row.buttons)
            << row.label;
    }
}
