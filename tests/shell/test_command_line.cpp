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

TEST(CommandLine, NamesStartingWithADashAndUnknownOptions)
{
    const CommandLine dashed = parseCommandLine({"pagelorn", "--", "-my-page.htm", "--also.htm"});
    EXPECT_TRUE(dashed.error.isEmpty()) << dashed.error.toStdString();
    EXPECT_EQ(dashed.files, (QStringList{QDir::current().absoluteFilePath("-my-page.htm"),
                                         QDir::current().absoluteFilePath("--also.htm")}));

    const CommandLine unknown = parseCommandLine({"/usr/bin/pagelorn", "-my-page.htm"});
    EXPECT_TRUE(unknown.error.contains("-my-page.htm")) << unknown.error.toStdString();
    EXPECT_FALSE(unknown.error.contains("m, y")) << unknown.error.toStdString();
    EXPECT_TRUE(unknown.error.contains("--")) << "the message says how to open such a file";
    EXPECT_TRUE(unknown.helpText.contains("Usage: pagelorn")) << unknown.helpText.toStdString();
    EXPECT_FALSE(unknown.helpText.contains("<executable_name>"));
}
