#include "html_compressor_oracle.h"
#include "tools/compressor/html_compressor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <sys/resource.h>

namespace {

using Options = THTMLCompressor::Options;

Options none()
{
    return {false, false, false, false, false, false, false};
}

Options with(bool Options::*flag, bool webbots = false)
{
    Options o = none();
    o.*flag = true;
    o.Webbots = webbots;
    return o;
}

std::string visible(const std::string &s)
{
    std::string out;
    for (const unsigned char c : s) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c < 0x20 || c >= 0x7f)
            out += "\\x" + QByteArray(1, char(c)).toHex().toStdString();
        else
            out += char(c);
    }
    return out;
}

std::string engine(const std::string &input, const Options &options)
{
    QByteArray text = QByteArray::fromStdString(input);
    THTMLCompressor::compress(text, options);
    return text.toStdString();
}

struct RuleCase
{
    const char *name;
    Options options;
    std::string input;
    std::string expected;
};

void PrintTo(const RuleCase &c, std::ostream *os)
{
    *os << c.name;
}

class CompressorRules : public testing::TestWithParam<RuleCase>
{
};

// Each row is checked against the fast engine and the reference alike, so a
// misreading of a rule shows up in both instead of being copied from one.
TEST_P(CompressorRules, GivesTheExpectedText)
{
    const RuleCase &c = GetParam();
    EXPECT_EQ(visible(engine(c.input, c.options)), visible(c.expected)) << "engine";
    EXPECT_EQ(visible(compressor_oracle::compress(c.input, c.options)), visible(c.expected))
        << "reference";
}

const RuleCase ruleCases[] = {
    // Quotes
    {"TwoWordValueKeepsQuotesTypeLosesThem", with(&Options::InvCommas),
     "<INPUT TYPE=\"text\" VALUE=\"two words\">", "<INPUT TYPE=text VALUE=\"two words\">"},
    {"OneWordValueLosesQuotes", with(&Options::InvCommas), "<input value=\"one\" name=\"n\">",
     "<input value=one name=n>"},
    {"ValuesRightAfterLessThanAndAfterKeptValue", with(&Options::InvCommas),
     "<VALUE=\"a b\"value=\"c d\" x=\"y\">", "<VALUE=\"a b\"value=\"c d\" x=y>"},
    {"AltWithBlanksKeepsQuotes", with(&Options::InvCommas),
     "<img alt=\"dog gallery\" src=\"d.gif\">", "<img alt=\"dog gallery\" src=d.gif>"},
    {"GreaterThanInsideValueDoesNotEndTag", with(&Options::InvCommas),
     "<a title=\"a>b\" href=\"x\">\"t\"</a>", "<a title=\"a>b\" href=x>\"t\"</a>"},
    {"EmptyValueKeepsQuotes", with(&Options::InvCommas), "<img alt=\"\" src=\"p.gif\">",
     "<img alt=\"\" src=p.gif>"},
    {"ValueWithEqualsKeepsQuotes", with(&Options::InvCommas), "<a href=\"p?a=1\" id=\"n\">",
     "<a href=\"p?a=1\" id=n>"},
    {"ValuesWithOtherUnsafeBytesKeepQuotes", with(&Options::InvCommas),
     "<p a=\"x\ty\" b=\"`\" c=\"<\" d=\"x\r\ny\" e=\"\f\" f=\"ok\">",
     "<p a=\"x\ty\" b=\"`\" c=\"<\" d=\"x\r\ny\" e=\"\f\" f=ok>"},
    {"StrayQuotesAreDropped", with(&Options::InvCommas), "<a \"b\" x=\"y\"z\">", "<a b x=yz>"},
    {"QuotedGreaterThanWithNoTagEndAfterIt", with(&Options::InvCommas), "<p title=\"a>b\" x=\"y\"",
     "<p title=\"a>b\" x=y"},
    {"ApostropheKeepsEveryQuote", with(&Options::InvCommas), "<a href=\"x\" title='y'>z</a>",
     "<a href=\"x\" title='y'>z</a>"},
    {"CommentsAndDeclarationsKeepQuotes", with(&Options::InvCommas),
     "<!DOCTYPE html \"x\"><!-- \"c\" -->", "<!DOCTYPE html \"x\"><!-- \"c\" -->"},
    {"ScriptKeepsQuotesTagAfterItLosesThem", with(&Options::InvCommas),
     "<SCRIPT src=\"a.js\">x=\"1\"</script><p class=\"c\">",
     "<SCRIPT src=\"a.js\">x=\"1\"</script><p class=c>"},
    {"UnclosedScriptEndsQuotePass", with(&Options::InvCommas), "<script>\"a\"<p class=\"c\">",
     "<script>\"a\"<p class=\"c\">"},
    {"MissingClosingQuoteOfValueEndsPass", with(&Options::InvCommas),
     "<p class=\"a\"><input value=\"x>", "<p class=a><input value=\"x>"},
    {"QuotesOutsideTagsStay", with(&Options::InvCommas), "say \"hi\" <b class=\"x\">\"y\"</b>",
     "say \"hi\" <b class=x>\"y\"</b>"},
    {"LessThanWithoutGreaterThanIsNoTag", with(&Options::InvCommas), "<p class=\"a\">x < \"y\"",
     "<p class=a>x < \"y\""},

    // Line breaks
    {"ReturnsAloneKeepsEmptyCrLfLines", with(&Options::Returns), "line\r\n\r\nnext\r\n",
     "line\r\n\r\nnext\r\n"},
    {"ReturnsCollapsesRunsOfOneKind", with(&Options::Returns), "a\r\r\rb\n\n\nc", "a\rb\nc"},
    {"BreakBesideTagsGoesBetweenWordsBecomesLf", with(&Options::AllReturns),
     "<p>\r\nword\r\nword\r\n</p>", "<p>word\nword</p>"},
    {"BreakAtEdgesOfTextBetweenWordsStays", with(&Options::AllReturns), "\nab\n", "\nab\n"},
    {"BreakAfterBlankGoes", with(&Options::AllReturns), "a \r\nb", "a b"},
    {"BreakInsideTagSurvivesCarriageReturnPasses", with(&Options::AllReturns), "<a \r\nb>",
     "<a \r\nb>"},
    {"LineFeedInsideTagIsNotProtected", with(&Options::AllReturns), "<a \nb>", "<a b>"},
    {"PreformattedKeepsBreaks", with(&Options::AllReturns), "<pre>\r\n\r\n\r\n</pre>\r\n",
     "<pre>\r\n\r\n\r\n</pre>"},
    {"ScriptIsOpaqueOnlyToRemovalPasses", with(&Options::AllReturns),
     "<script>\r\r\n\nx\r\n</script>", "<script>\r\nx\r\n</script>"},

    // Webbot comments
    {"WebbotRemovedAndBytesAfterItSkipped", with(&Options::Returns, true),
     "<!--webbot-->\r\r\r<b>x</b>\r\r\r<i>y</i>\r\r\r", "\r\r\r<b>x</b>\r\r\r<i>y</i>\r"},
    {"WebbotKeptWhenOptionOff", with(&Options::Returns), "<!--webbot x-->\r\r",
     "<!--webbot x-->\r"},
    {"WebbotWithoutEndEndsPass", with(&Options::Returns, true), "<!--webbot \r\r",
     "<!--webbot \r\r"},

    // Blanks
    {"BlankRunsBecomeOneBlank", with(&Options::Spaces), "a  b   c    d       e", "a b c d e"},
    {"BlanksBeforeGreaterThanGo", with(&Options::Spaces), "<p   >a >", "<p>a>"},
    {"PreAndTextareaKeepBlanks", with(&Options::Spaces),
     "<pre>a   b</pre>  <TEXTAREA>c  d</textarea>  e",
     "<pre>a   b</pre> <TEXTAREA>c  d</textarea> e"},
    {"ScriptKeepsBlanks", with(&Options::Spaces), "<script>a  b</script>  c",
     "<script>a  b</script> c"},
    {"UnclosedTextareaProtectsTheRest", with(&Options::Spaces), "a  b<textarea>c  d  ",
     "a b<textarea>c  d  "},
    {"UnclosedPreProtectsTheRest", with(&Options::AllReturns), "a\r\n<pre>\r\n\r\nb",
     "a<pre>\r\n\r\nb"},

    // Short tags
    {"ShortTagsAlwaysLowerCase", with(&Options::SimpleTags),
     "<STRONG>a</STRONG><em>b</Em><strike>c</STRIKE>", "<b>a</b><i>b</i><s>c</s>"},
    {"ShortTagsInsidePreformatted", with(&Options::SimpleTags),
     "<pre><strong>x</strong></pre><textarea><em>", "<pre><b>x</b></pre><textarea><i>"},
    {"NoShortTagsInsideScript", with(&Options::SimpleTags), "<script><strong></script><em>",
     "<script><strong></script><i>"},

    // Centred paragraphs
    {"UpperCaseCentredParagraph", with(&Options::Center), "<P ALIGN=CENTER>x</P>",
     "<center>x</center>"},
    {"QuotedCentredParagraph", with(&Options::Center), "<p align=\"center\">x</p>",
     "<center>x</center>"},
    {"ClosingOnlyAfterOpening", with(&Options::Center), "</p><p align=center>a</p></p>",
     "</p><center>a</center></p>"},
    {"SecondOpeningBeforeClosingIsKept", with(&Options::Center),
     "<p align=center><p align=center>a</p>", "<center><p align=center>a</center>"},

    // Everything at once
    {"OtherBytesUntouched", Options{}, "caf\xe9  \xff\r\n", "caf\xe9 \xff\n"},
    {"SmallPage", Options{},
     "<HTML>\r\n<BODY BGCOLOR=\"#FFFFFF\">\r\n<P ALIGN=\"CENTER\"><STRONG>Hello</STRONG>  "
     "there</P>\r\n<pre>  keep\r\n  this</pre>\r\n</BODY>\r\n</HTML>\r\n",
     "<HTML><BODY BGCOLOR=#FFFFFF><center><b>Hello</b> there</center><pre>  keep\r\n  "
     "this</pre></BODY></HTML>"},
};

INSTANTIATE_TEST_SUITE_P(Table, CompressorRules, testing::ValuesIn(ruleCases),
                         [](const testing::TestParamInfo<RuleCase> &info) {
                             return std::string(info.param.name);
                         });

// Pieces chosen so that random sequences hit every rule and its edges:
// protected blocks opened and closed in every case, quotes, apostrophes and
// values with and without blanks, webbots, and runs of blanks and breaks.
const char *const pieces[] = {
    "<p>",
    "</p>",
    "</P>",
    "<P ALIGN=CENTER>",
    "<p align=\"center\">",
    "<pre>",
    "<PRE >",
    "</pre>",
    "</pre",
    "<textarea",
    "<TEXTAREA>",
    "</textarea>",
    "<script>",
    "<SCRIPT",
    "</script>",
    "</script",
    "<strong>",
    "</STRONG>",
    "<em>",
    "</em>",
    "<strike>",
    "</Strike>",
    "<input",
    " value=\"",
    " VALUE=\"a b\"",
    "value=\"x\"",
    "Value=\"c d\"",
    "\"",
    "'",
    "<",
    ">",
    "<!",
    "<!--webbot bot=\"x\" -->",
    "<!--webbot",
    "<!--x-->",
    " ",
    "  ",
    "   ",
    "    ",
    "\r",
    "\n",
    "\r\n",
    "\r\r",
    "\n\n",
    "\r\n\r\n",
    "a",
    "word",
    "=",
    "<a href=\"u\">",
    "\xe9",
    "</a>",
    " >",
    "\t",
    "=\"",
    "=\"\"",
    " alt=\"a b\"",
    " title=\"a>b\"",
    " href=\"p?a=1\"",
    "`",
    "\f",
};

std::string randomHtml(std::mt19937 &rng)
{
    std::uniform_int_distribution<int> count(0, 60);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::string s;
    for (int k = count(rng); k > 0; --k)
        s += pieces[pick(rng)];
    return s;
}

Options randomOptions(std::mt19937 &rng)
{
    std::bernoulli_distribution on(0.7);
    return {on(rng), on(rng), on(rng), on(rng), on(rng), on(rng), on(rng)};
}

TEST(CompressorDifferential, MatchesReferenceOnRandomHtml)
{
    std::mt19937 rng(20261216);
    for (int round = 0; round < 8000; ++round) {
        const std::string input = randomHtml(rng);
        const Options options = round % 4 == 0 ? Options{} : randomOptions(rng);
        const std::string expected = compressor_oracle::compress(input, options);
        ASSERT_EQ(visible(engine(input, options)), visible(expected))
            << "round " << round << " input " << visible(input);
    }
}

TEST(CompressorDifferential, MatchesReferenceOnRandomBytes)
{
    std::mt19937 rng(7);
    const std::string alphabet = "<>\"' \r\n\t`value=VALUE!-webotscriptprePREtextarea/";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 120);
    for (int round = 0; round < 6000; ++round) {
        std::string input;
        for (int k = length(rng); k > 0; --k)
            input += alphabet[pick(rng)];
        const Options options = randomOptions(rng);
        ASSERT_EQ(visible(engine(input, options)),
                  visible(compressor_oracle::compress(input, options)))
            << "round " << round << " input " << visible(input);
    }
}

class CompressorFiles : public testing::Test
{
protected:
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    void write(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    QTemporaryDir m_dir;
};

TEST_F(CompressorFiles, CompressesFileToFile)
{
    const QByteArray source = "<p   class=\"x\">\r\n<strong>a</strong></p>";
    write(path("in.htm"), source);
    THTMLCompressor c;
    ASSERT_TRUE(c.LoadFromFile(path("in.htm")));
    EXPECT_EQ(c.inputLength(), source.size());
    EXPECT_EQ(c.outputLength(), 0);
    c.Compress();
    const QByteArray expected = "<p class=x><b>a</b></p>";
    EXPECT_EQ(c.outputLength(), expected.size());
    ASSERT_TRUE(c.SaveToFile(path("out.htm")));
    EXPECT_EQ(read(path("out.htm")), expected);
    EXPECT_EQ(read(path("in.htm")), source);
}

TEST_F(CompressorFiles, SecondCompressOnSameLoadDoesNothing)
{
    THTMLCompressor c(none());
    c.setText("a  b");
    c.Compress();
    EXPECT_TRUE(c.isCompressed());
    c.setOptions(Options{});
    c.Compress();
    EXPECT_EQ(c.text(), "a  b");
    EXPECT_EQ(c.outputLength(), 4);
}

TEST_F(CompressorFiles, TargetMayNameTheSource)
{
    write(path("page.htm"), "a    b\r\n<br>");
    THTMLCompressor c;
    ASSERT_TRUE(c.LoadFromFile(path("page.htm")));
    c.Compress();
    ASSERT_TRUE(c.SaveToFile(path("page.htm")));
    EXPECT_EQ(read(path("page.htm")), "a b<br>");
}

TEST_F(CompressorFiles, EmptySourceWritesNoTarget)
{
    write(path("empty.htm"), "");
    THTMLCompressor c;
    ASSERT_TRUE(c.LoadFromFile(path("empty.htm")));
    c.Compress();
    EXPECT_FALSE(c.SaveToFile(path("out.htm")));
    EXPECT_FALSE(QFile::exists(path("out.htm")));
}

TEST_F(CompressorFiles, UnreadableSourceFailsAndLeavesNothingToSave)
{
    write(path("old.htm"), "<p>old</p>");
    THTMLCompressor c;
    ASSERT_TRUE(c.LoadFromFile(path("old.htm")));
    EXPECT_FALSE(c.LoadFromFile(path("missing.htm")));
    EXPECT_FALSE(c.errorString().isEmpty());
    EXPECT_FALSE(c.SaveToFile(path("out.htm")));
    EXPECT_FALSE(QFile::exists(path("out.htm")));
}

TEST_F(CompressorFiles, UnwritableTargetFails)
{
    write(path("in.htm"), "<p>x</p>");
    THTMLCompressor c;
    ASSERT_TRUE(c.LoadFromFile(path("in.htm")));
    c.Compress();
    EXPECT_FALSE(c.SaveToFile(path("no/such/folder/out.htm")));
    EXPECT_FALSE(c.errorString().isEmpty());
    ASSERT_TRUE(QDir().mkpath(path("dir.htm")));
    EXPECT_FALSE(c.SaveToFile(path("dir.htm")));
}

// A file size limit makes the write fail half-way, as a full disk would: the
// existing target must come through whole.
TEST_F(CompressorFiles, FailedWriteLeavesExistingTargetWhole)
{
    const QByteArray old(10000, 'o');
    write(path("target.htm"), old);
    THTMLCompressor c;
    c.setText(QByteArray(200000, 'x'));
    c.Compress();

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved_ok = c.SaveToFile(path("target.htm"));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved_ok);
    // The system's own words, as for a full disk ("No space left on device").
    EXPECT_EQ(c.errorString(), QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(read(path("target.htm")), old);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"target.htm"});
}

} // namespace
