#include "shell/command_line.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(CommandLine, FilesBecomeAbsoluteAndOptionsAreRecognised)
{
    const CommandLine cl = parseCommandLine({"pagelorn", "a.htm", "/tmp/b.html"});
    EXPECT_TRUE(cl.error.isEmpty());
    EXPECT_EQ(cl.files, (QStringList{QDir::current().absoluteFilePath("a.htm"), "/tmp/b.html"}));
    EXPECT_TRUE(parseCommandLine({"pagelorn", "--help"}).showHelp);
    EXPECT_TRUE(parseCommandLine({"pagelorn", "--version"}).showVersion);
    EXPECT_FALSE(parseCommandLine({"pagelorn", "--bogus"}).error.isEmpty());
}
