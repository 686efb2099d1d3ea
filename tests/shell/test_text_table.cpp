#include "shell/text_table.h"

#include <gtest/gtest.h>

using TextTable::Comments;

namespace {

QStringList numbered(const QString &table, Comments comments)
{
    QStringList out;
    for (const TextTable::Line &line : TextTable::dataLines(table, comments))
        out << QStringLiteral("%1:%2").arg(line.number).arg(line.text);
    return out;
}

} // namespace

TEST(TextTable, KeepsDataLinesWithTheirNumbers)
{
    // CR LF and LF endings mixed, a blank line, a line of blanks, a last line
    // without an ending; tabs inside a line stay.
    EXPECT_EQ(
        numbered(QStringLiteral("# head\r\nA\tx\r\n\n  \t\n\tB\ty\nC"), Comments::AtLineStart),
        QStringList({"2:A\tx", "5:\tB\ty", "6:C"}));
}

TEST(TextTable, IndentedCommentsOnlyWhereAsked)
{
    const QString table = QStringLiteral("A\n\t# note\n\tB\n#C\n");
    EXPECT_EQ(numbered(table, Comments::AtLineStart), QStringList({"1:A", "2:\t# note", "3:\tB"}));
    EXPECT_EQ(numbered(table, Comments::AfterIndent), QStringList({"1:A", "3:\tB"}));
}
