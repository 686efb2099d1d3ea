#include "editor/tag_end.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

TEST(TagEnd, FindsTheClosingBracketAsABrowserDoes)
{
    // "^" marks the '>' expected to close the tag; none means -1.
    const struct
    {
        const char *text;
        const char *expected;
    } cases[] = {
        {"<p>", "  ^"},
        {"<a href=\"x>y\">after", "             ^"},
        {"<a href='x>y'>after", "             ^"},
        {"<a title=\"it's\">", "               ^"},
        {"<a title='say \"hi\"'>", "                   ^"},
        {"<a href = \"x>y\">", "               ^"},
        {"<a title=\"<b>\">", "              ^"},
        {"<a title=\"x\" <b>", "               ^"},
        {"<p title=don't>x'>", "              ^"},
        {"<p \"quoted>", "          ^"},
        {"<a b=c\"d>\"", "        ^"},
        {"</div  >", "       ^"},
        {"<a href=\"x>y", ""},
        {"<a href='x>", ""},
        {"<a href=", ""},
        {"<img src=x", ""},
        {"<", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const qsizetype expected = QByteArray(c.expected).indexOf('^');
        EXPECT_EQ(TagEnd::find(text, 0), expected) << c.text;
    }
}

TEST(TagEnd, StartsWhereItIsToldTo)
{
    const QString text = QStringLiteral("<b>x</b><i title=\">\">");
    EXPECT_EQ(TagEnd::find(text, 0), 2);
    EXPECT_EQ(TagEnd::find(text, 4), 7);
    EXPECT_EQ(TagEnd::find(text, 8), 20);
    EXPECT_EQ(TagEnd::find(text, 10), 20); // after the name, before the value
    EXPECT_EQ(TagEnd::find(text, text.size()), -1);
    EXPECT_EQ(TagEnd::find(text, -3), 2);
}

} // namespace
