#include "editor/find_rules.h"

#include <gtest/gtest.h>

using namespace FindRules;

namespace {

Options opts(bool down, bool wholeWord = false, bool matchCase = false, bool regex = false)
{
    Options o;
    o.down = down;
    o.wholeWord = wholeWord;
    o.matchCase = matchCase;
    o.regularExpression = regex;
    return o;
}

} // namespace

struct FindCase
{
    const char *name;
    const char *text;
    const char *pattern;
    qsizetype from;
    Options options;
    qsizetype expectedStart;       // -1: not found
    qsizetype expectedLength = -1; // -1: the pattern's length
};

class Find : public ::testing::TestWithParam<FindCase>
{
};

TEST_P(Find, SelectsTheExpectedMatch)
{
    const FindCase &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    const QString pattern = QString::fromUtf8(c.pattern);
    const std::optional<Match> m = find(text, pattern, c.from, c.options);
    if (c.expectedStart < 0) {
        EXPECT_FALSE(m.has_value()) << "found at " << m->start;
        return;
    }
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->start, c.expectedStart);
    EXPECT_EQ(m->length, c.expectedLength < 0 ? pattern.size() : c.expectedLength);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Find,
    ::testing::Values(
        FindCase{"down_from_start", "one two one", "one", 0, opts(true), 0},
        FindCase{"down_skips_behind_caret", "one two one", "one", 1, opts(true), 8},
        FindCase{"down_no_wrap_after_last", "one two one", "one", 9, opts(true), -1},
        FindCase{"up_finds_closest_before_caret", "one two one x", "one", 12, opts(false), 8},
        FindCase{"up_match_must_end_before_caret", "one two one", "one", 10, opts(false), 0},
        FindCase{"up_no_wrap_before_first", "x one", "one", 2, opts(false), -1},
        FindCase{"case_ignored_by_default", "Hello HELLO", "hello", 1, opts(true), 6},
        FindCase{"match_case", "Hello hello", "hello", 0, opts(true, false, true), 6},
        FindCase{"match_case_none", "Hello HELLO", "hello", 0, opts(true, false, true), -1},
        FindCase{"whole_word_skips_part", "cat concat cat", "cat", 1, opts(true, true), 11},
        FindCase{"whole_word_separators", "x.cat;y", "cat", 0, opts(true, true), 2},
        FindCase{"whole_word_tag_chars_are_word", "<cat>", "cat", 0, opts(true, true), -1},
        FindCase{"whole_word_punctuation_pattern", "index.htm", ".htm", 0, opts(true, true), 5},
        FindCase{"whole_word_up", "cat cats cat", "cat", 11, opts(false, true), 0},
        FindCase{"caret_clamped", "abc", "b", 99, opts(false), 1},
        FindCase{"empty_pattern", "abc", "", 0, opts(true), -1},
        FindCase{"not_found", "abc", "zz", 0, opts(true), -1},
        FindCase{"regex_class", "a1 b22 c333", "[0-9]+", 3, opts(true, false, false, true), 4, 2},
        FindCase{"regex_up", "a1 b22 c333", "[a-z][0-9]", 11, opts(false, false, false, true), 7,
                 2},
        FindCase{"regex_dollar_before_crlf", "ab\r\ncd", "b$", 0, opts(true, false, false, true), 1,
                 1},
        FindCase{"regex_empty_match_skipped", "abc", "x*", 0, opts(true, false, false, true), -1},
        FindCase{"regex_case", "ABC", "b", 0, opts(true, false, true, true), -1},
        FindCase{"regex_whole_word", "cats cat", "ca\\w*", 0, opts(true, true, false, true), 0, 4},
        FindCase{"regex_invalid", "abc", "(", 0, opts(true, false, false, true), -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Prefill, WordSelectionOrPrevious)
{
    EXPECT_EQ(prefill(0, QString(), QStringLiteral("word"), QStringLiteral("old")), "word");
    EXPECT_EQ(prefill(0, QString(), QString(), QStringLiteral("old")), "");
    const QString sel63(63, 'x');
    EXPECT_EQ(prefill(63, sel63, QStringLiteral("w"), QStringLiteral("old")), sel63);
    EXPECT_EQ(prefill(-63, sel63, QStringLiteral("w"), QStringLiteral("old")), sel63)
        << "a selection made backwards counts by its length";
    EXPECT_EQ(prefill(64, QString(64, 'x'), QStringLiteral("w"), QStringLiteral("old")), "old");
    EXPECT_EQ(prefill(-64, QString(64, 'x'), QStringLiteral("w"), QStringLiteral("old")), "old");
}

TEST(FindAll, NonOverlappingLeftToRight)
{
    const QList<Match> all = findAll(QStringLiteral("aaaa"), QStringLiteral("aa"), opts(true));
    EXPECT_EQ(all, (QList<Match>{{0, 2}, {2, 2}}));
    EXPECT_EQ(findAll(QStringLiteral("Cat cat CAT concat"), QStringLiteral("cat"), opts(true, true))
                  .size(),
              3);
    EXPECT_EQ(findAll(QStringLiteral("Cat cat CAT"), QStringLiteral("cat"), opts(true, false, true))
                  .size(),
              1);
    EXPECT_TRUE(findAll(QStringLiteral("abc"), QStringLiteral("("), opts(true, false, false, true))
                    .isEmpty());
}

TEST(Replacement, PlainTextIsLiteralRegexExpandsGroups)
{
    const QString text = QStringLiteral("key=value");
    const Match whole{0, 9};
    EXPECT_EQ(replacementFor(text, QStringLiteral("key=value"), whole, QStringLiteral("\\1$1"),
                             opts(true)),
              "\\1$1");
    const Options re = opts(true, false, false, true);
    EXPECT_EQ(replacementFor(text, QStringLiteral("(\\w+)=(\\w+)"), whole,
                             QStringLiteral("\\2=\\1 [\\0] \\\\"), re),
              "value=key [key=value] \\");
    EXPECT_EQ(replacementFor(text, QStringLiteral("(\\w+)=(\\w+)"), whole,
                             QStringLiteral("\\1\\n\\t\\9"), re),
              "key\r\n\t");
}

TEST(PatternError, OnlyForBrokenRegularExpressions)
{
    EXPECT_TRUE(patternError(QStringLiteral("("), opts(true)).isEmpty());
    EXPECT_FALSE(patternError(QStringLiteral("("), opts(true, false, false, true)).isEmpty());
    EXPECT_TRUE(patternError(QStringLiteral("a+"), opts(true, false, false, true)).isEmpty());
}
