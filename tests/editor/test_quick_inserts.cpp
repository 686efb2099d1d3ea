#include "editor/quick_inserts.h"
#include "shell/errors.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>

#include <gtest/gtest.h>

using namespace QuickInserts;

namespace {

TEST(QuickInsertTable, ParsesCommandsAndTexts)
{
    const QList<Entry> got =
        parse("# comment\r\nBold\t<B></B>\r\n\r\nLeft\t<P ALIGN=\"LEFT\"></P>\n");
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].command, "Bold");
    EXPECT_EQ(got[0].text, "<B></B>");
    EXPECT_EQ(got[1].text, "<P ALIGN=\"LEFT\"></P>");
}

TEST(QuickInsertTable, RejectsLinesWithoutText)
{
    EXPECT_THROW(parse("Bold <B></B>\n"), PagelornError);
    EXPECT_THROW(parse("Bold\t\n"), PagelornError);
    EXPECT_THROW(parse("\t<B>\n"), PagelornError);
}

TEST(QuickInsertTable, ShippedTableHasUniqueCommands)
{
    const QList<Entry> table = fixedInserts();
    QSet<QString> seen;
    for (const Entry &e : table) {
        EXPECT_FALSE(seen.contains(e.command)) << e.command.toStdString();
        seen.insert(e.command);
    }
}

TEST(TimeStamp, ShortDateBetweenTheFixedWords)
{
    EXPECT_EQ(timeStamp(QDate(2024, 3, 5), QLocale(QLocale::German, QLocale::Germany)),
              "Last updated 05.03.24  with Pagelorn 3");
    EXPECT_EQ(timeStamp(QDate(2024, 3, 5), QLocale(QLocale::English, QLocale::UnitedStates)),
              "Last updated 3/5/24  with Pagelorn 3");
}

TEST(WithoutTimeZone, DropsTheZoneButNotQuotedText)
{
    EXPECT_EQ(withoutTimeZone("HH:mm:ss t"), "HH:mm:ss");
    EXPECT_EQ(withoutTimeZone("h:mm:ss AP t"), "h:mm:ss AP");
    EXPECT_EQ(withoutTimeZone("t HH:mm"), "HH:mm");
    EXPECT_EQ(withoutTimeZone("HH 'at' mm"), "HH 'at' mm");
}

struct DateCase
{
    const char *name;
    int entry;
    const char *german;
};

class DateTimeEntries : public ::testing::TestWithParam<DateCase>
{
};

// 5 March 2024 14:07:09: day and month below ten show whether leading zeros are
// written, seconds whether the long time is used.
TEST_P(DateTimeEntries, RenderInTheLocalesFormats)
{
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(formatDateTime(GetParam().entry, moment, german).toStdString(),
              std::string(GetParam().german));
}

INSTANTIATE_TEST_SUITE_P(
    German, DateTimeEntries,
    ::testing::Values(DateCase{"short_date_long_time", 0, "05.03.24 14:07:09"},
                      DateCase{"short_time", 1, "14:07"}, DateCase{"long_time", 2, "14:07:09"},
                      DateCase{"short_date", 3, "05.03.24"},
                      DateCase{"long_date", 4, "Dienstag, 5. M\xC3\xA4rz 2024"},
                      DateCase{"short_date_short_time", 5, "05.03.24 14:07"},
                      DateCase{"short_date_long_time_again", 6, "05.03.24 14:07:09"},
                      DateCase{"long_date_long_time", 7, "Dienstag, 5. M\xC3\xA4rz 2024 14:07:09"},
                      DateCase{"numeric_date", 8, "5.03.2024"},
                      DateCase{"numeric_date_short_time", 9, "5.03.2024 14:07"},
                      DateCase{"numeric_date_long_time", 10, "5.03.2024 14:07:09"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DateTimeEntriesAnyLocale, ElevenAndNoneNamesTheZone)
{
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC);
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::French, QLocale::France), QLocale::c()}) {
        const QStringList formats = dateTimeFormats(locale);
        ASSERT_EQ(formats.size(), 11);
        for (int i = 0; i < formats.size(); ++i)
            EXPECT_FALSE(formatDateTime(i, moment, locale).contains("UTC"))
                << locale.name().toStdString() << " entry " << i;
    }
    EXPECT_EQ(formatDateTime(11, moment, QLocale::c()), "");
}

} // namespace
