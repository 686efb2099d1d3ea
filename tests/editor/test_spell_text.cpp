#include "editor/spelling/spell_dictionary.h"
#include "editor/spelling/spell_text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The words a page offers for checking, scanned a line at a time the way the
// editor does, each line starting in the state the previous one ended in.
QStringList checkedWords(const QByteArray &page, bool utf8 = true)
{
    QStringList out;
    SpellText::State state = SpellText::TextState;
    for (const QByteArray &line : page.split('\n')) {
        std::vector<SpellText::Range> ranges;
        const SpellText::State next =
            SpellText::scan(line.constData(), line.size(), state, &ranges);
        for (const SpellText::Range &r : ranges)
            SpellText::words(line.constData(), r, utf8, [&](const SpellText::Word &w) {
                EXPECT_EQ(w.text, utf8 ? QString::fromUtf8(line.mid(w.start, w.length))
                                       : QString::fromLatin1(line.mid(w.start, w.length)));
                out << w.text;
            });
        state = next;
    }
    return out;
}

struct Case
{
    const char *name;
    QByteArray page;
    QStringList words;
};

TEST(SpellText, OnlyTextAndReadableAttributesAreChecked)
{
    const Case cases[] = {
        {"text between tags", "<p>Helo <b>wrld</b></p>", {"Helo", "wrld"}},
        {"tag and attribute names", "<dvi clas=\"x\">a</dvi>", {}},
        {"alt, title, placeholder",
         "<img alt=\"smal pic\" title='big pic' src=\"pic.gif\"><input placeholder=Nmae>",
         {"smal", "pic", "big", "pic", "Nmae"}},
        {"other attribute values", "<a href=\"wrng page.htm\" class=\"speling\">go</a>", {"go"}},
        {"comments", "<!-- speling \n mistaks --> after", {"after"}},
        {"script",
         "<script type=\"text/javascript\">\nvar speling = 'wrng';\n</script>tail",
         {"tail"}},
        {"style", "<STYLE>\np { colr: red }\n</STYLE>done", {"done"}},
        {"attribute value over lines",
         "<img alt=\"first\nsecnd\" src=\"a\nb\">x and",
         {"first", "secnd", "and"}},
        {"entities and the words they touch", "caf&eacute; &nbsp;word&amp;s ok", {"ok"}},
        {"words with digits, dots, addresses",
         "h2o abc123 see http://exampel.com/pagge www.exampel.com me@exampel.org end.",
         {"see", "end"}},
        {"doctype and a bare <", "<!DOCTYPE html>a < b <? xml ?>", {}},
        {"apostrophes", "don't 'quoted'", {"don't", "quoted"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkedWords(c.page), c.words) << c.name;
}

TEST(SpellText, WordOffsetsAreBytesInUtf8AndLatin1)
{
    EXPECT_EQ(checkedWords("<p>Grüße née 𝒜bc</p>"), QStringList({"Grüße", "née", "𝒜bc"}));
    EXPECT_EQ(checkedWords("<p>Gr\xfc\xdf"
                           "e n\xe9"
                           "e</p>",
                           false),
              QStringList({QStringLiteral("Grüße"), QStringLiteral("née")}));
}

TEST(SpellText, ALongLineWithoutTagsScansInOnePass)
{
    QByteArray line;
    while (line.size() < (1 << 20))
        line += "lorem ipsum ";
    std::vector<SpellText::Range> ranges;
    EXPECT_EQ(SpellText::scan(line.constData(), line.size(), SpellText::TextState, &ranges),
              SpellText::TextState);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].end, line.size());
}

TEST(SpellText, PageLanguage)
{
    const std::pair<QByteArray, QString> cases[] = {
        {"<!DOCTYPE html>\n<HTML LANG=\"en-us\">", "en_US"},
        {"<html class=x lang=de>", "de"},
        {"<html lang='pt_BR' dir=ltr>", "pt_BR"},
        {"<html><body lang=fr>", ""},
        {"<p>no html tag</p>", ""},
    };
    for (const auto &[head, tag] : cases)
        EXPECT_EQ(SpellText::pageLanguage(head), tag) << head.constData();
}

// Enchant keeps the personal word list under $XDG_CONFIG_HOME/enchant.
class SpellDictionaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        setenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path()).constData(), 1);
        setenv("HOME", QFile::encodeName(m_home.path()).constData(), 1);
    }
    QTemporaryDir m_home;
};

TEST_F(SpellDictionaryTest, ChecksSuggestsAndKeepsAddedWords)
{
    {
        SpellBroker broker;
        ASSERT_TRUE(broker.languages().contains("en_US")) << "hunspell-en-us is not installed";
        EXPECT_TRUE(broker.match("en").startsWith("en"));
        EXPECT_TRUE(broker.match("en_ZZ").startsWith("en"));
        EXPECT_EQ(broker.match("en_US"), "en_US");
        EXPECT_EQ(broker.match("xx_YY"), "");
        SpellDictionary *d = broker.dictionary("en_US");
        ASSERT_TRUE(d) << broker.error().toStdString();
        EXPECT_TRUE(d->isCorrect("house"));
        EXPECT_FALSE(d->isCorrect("hosue"));
        const QStringList s = d->suggest("hosue");
        EXPECT_TRUE(s.contains("house"));
        EXPECT_LE(s.size(), SpellDictionary::MaxSuggestions);
        d->addToPersonal("Pagelornish");
        d->ignore("Zorbly");
        EXPECT_TRUE(d->isCorrect("Pagelornish"));
        EXPECT_TRUE(d->isCorrect("Zorbly"));
        EXPECT_FALSE(broker.dictionary("xx_YY"));
        EXPECT_FALSE(broker.error().isEmpty());
    }
    // A new run: the added word stays, the ignored one does not.
    SpellBroker broker;
    SpellDictionary *d = broker.dictionary("en_US");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isCorrect("Pagelornish"));
    EXPECT_FALSE(d->isCorrect("Zorbly"));
}

TEST_F(SpellDictionaryTest, DamagedPersonalListAndUncoveredScripts)
{
    QDir().mkpath(m_home.path() + "/enchant");
    QFile f(m_home.path() + "/enchant/en_US.dic");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    static const char damaged[] = "Goodword\n\xff\xfe\x00\x01 broken\n\n";
    f.write(QByteArray(damaged, sizeof damaged - 1) + QByteArray(70000, 'x') + "\nLateword\n");
    f.close();
    SpellBroker broker;
    SpellDictionary *d = broker.dictionary("en_US");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isCorrect("house"));
    EXPECT_FALSE(d->isCorrect("hosue"));
    // Enchant may drop a list it cannot read; words added now still count.
    d->addToPersonal("Newword");
    EXPECT_TRUE(d->isCorrect("Newword"));
    // Words in scripts the dictionary does not cover: an answer, no failure.
    d->isCorrect(QStringLiteral("Привет"));
    EXPECT_LE(d->suggest(QStringLiteral("日本語")).size(), SpellDictionary::MaxSuggestions);
    EXPECT_TRUE(d->isCorrect("house"));
}

} // namespace
