#include "shell/errors.h"
#include "shell/menu_spec.h"

#include <gtest/gtest.h>

TEST(MenuSpec, ReadsNestingCommandsShortcutsAndFlags)
{
    const QList<MenuEntry> menus = MenuSpec::parse(QStringLiteral(
        "# comment\n&File\n\t&New\tNew\tCtrl+N\n\t-\n\tSub\n\t\tDeep\tDeepCmd\n\t&Wrap\tWrap\t\tchecked\n"
        "Help\n\tAbout\tAbout\n"));
    ASSERT_EQ(menus.size(), 2);
    const MenuEntry &file = menus[0];
    EXPECT_EQ(file.caption, QStringLiteral("&File"));
    ASSERT_EQ(file.children.size(), 4);
    EXPECT_EQ(file.children[0].command, QStringLiteral("New"));
    EXPECT_EQ(file.children[0].shortcut, QStringLiteral("Ctrl+N"));
    EXPECT_TRUE(file.children[1].separator);
    ASSERT_EQ(file.children[2].children.size(), 1);
    EXPECT_EQ(file.children[2].children[0].command, QStringLiteral("DeepCmd"));
    EXPECT_TRUE(file.children[3].checkable);
    EXPECT_TRUE(file.children[3].checked);
    EXPECT_EQ(menus[1].children[0].command, QStringLiteral("About"));
}

TEST(MenuSpec, RejectsSkippedIndentation)
{
    EXPECT_THROW(MenuSpec::parse(QStringLiteral("Top\n\t\tTooDeep\tX\n")), PagelornError);
}

TEST(MenuSpec, DocumentMenuHasEveryMenuInOrder)
{
    const QList<MenuEntry> menus = MenuSpec::load(QStringLiteral(":/menus/document.txt"));
    QStringList captions;
    for (const MenuEntry &m : menus)
        captions << m.caption;
    EXPECT_EQ(captions, (QStringList{"&File", "&Edit", "Formatting", "Insert", "Tools", "Script",
                                     "DHTML", "ASP", "Cookies", "Fun Stuff", "Help"}));
    // Every leaf names a command, and no command name is used twice.
    QStringList commands;
    std::function<void(const QList<MenuEntry> &)> walk = [&](const QList<MenuEntry> &entries) {
        for (const MenuEntry &e : entries) {
            if (e.separator)
                continue;
            if (e.children.isEmpty()) {
                EXPECT_FALSE(e.command.isEmpty()) << e.caption.toStdString();
                EXPECT_FALSE(commands.contains(e.command)) << e.command.toStdString();
                commands << e.command;
            }
            walk(e.children);
        }
    };
    walk(menus);
    EXPECT_GT(commands.size(), 150);
}
