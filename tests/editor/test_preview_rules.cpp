#include "editor/preview_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace PreviewRules;

const QString PreviewFile = QStringLiteral("/run/user/1000/pagelorn/pagelorn_preview.htm");

struct SourceCase
{
    std::string name;
    QUrl shown;
    bool enabled;
};

class ViewSourceEnabling : public testing::TestWithParam<SourceCase>
{
};

TEST_P(ViewSourceEnabling, DisabledOnlyOnTheUntitledPreview)
{
    EXPECT_EQ(viewSourceEnabled(GetParam().shown, PreviewFile), GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, ViewSourceEnabling,
    testing::Values(
        SourceCase{"PreviewFile", QUrl::fromLocalFile(PreviewFile), false},
        SourceCase{"PreviewFileAtAnAnchor",
                   QUrl(QStringLiteral("file:///run/user/1000/pagelorn/pagelorn_preview.htm#top")),
                   false},
        SourceCase{"NamedDocument", QUrl::fromLocalFile(QStringLiteral("/home/u/site/index.htm")),
                   true},
        SourceCase{"OtherFileBesidePreview",
                   QUrl::fromLocalFile(QStringLiteral("/run/user/1000/pagelorn/dhtml_test.htm")),
                   true},
        SourceCase{"SameNameInAnotherFolder",
                   QUrl::fromLocalFile(QStringLiteral("/tmp/pagelorn_preview.htm")), true},
        SourceCase{"ForeignPreviewLiteral",
                   QUrl(QStringLiteral("file:///C:/WINDOWS/TEMP/pagelorn_preview.htm")), true},
        SourceCase{"WebPage", QUrl(QStringLiteral("https://pagelorn.org/")), true},
        SourceCase{"NothingShownYet", QUrl(), true}),
    [](const testing::TestParamInfo<SourceCase> &info) { return info.param.name; });

struct AddressCase
{
    std::string name;
    QString typed;
    QUrl expected; // invalid: nothing to navigate to
};

class AddressToUrl : public testing::TestWithParam<AddressCase>
{
};

TEST_P(AddressToUrl, Converts)
{
    const QUrl got = addressToUrl(GetParam().typed);
    EXPECT_EQ(got.isValid(), GetParam().expected.isValid());
    if (GetParam().expected.isValid()) {
        EXPECT_EQ(got.toString().toStdString(), GetParam().expected.toString().toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Typed, AddressToUrl,
    testing::Values(AddressCase{"AbsolutePath", QStringLiteral("/home/u/my page.htm"),
                                QUrl::fromLocalFile(QStringLiteral("/home/u/my page.htm"))},
                    AddressCase{"FileUrl", QStringLiteral("file:///home/u/a.htm"),
                                QUrl(QStringLiteral("file:///home/u/a.htm"))},
                    AddressCase{"BareHost", QStringLiteral("pagelorn.org"),
                                QUrl(QStringLiteral("http://pagelorn.org"))},
                    AddressCase{"FullUrlWithSpaces",
                                QStringLiteral("  https://pagelorn.org/help  "),
                                QUrl(QStringLiteral("https://pagelorn.org/help"))},
                    AddressCase{"SchemeOnly", QStringLiteral("http://"), QUrl()},
                    AddressCase{"Empty", QString(), QUrl()},
                    AddressCase{"Blank", QStringLiteral("   "), QUrl()},
                    AddressCase{"AboutBlank", QStringLiteral("about:blank"),
                                QUrl(QStringLiteral("about:blank"))}),
    [](const testing::TestParamInfo<AddressCase> &info) { return info.param.name; });

TEST(AddressText, RoundTripsThroughAddressToUrl)
{
    for (const QUrl &url : {QUrl::fromLocalFile(QStringLiteral("/home/u/my page.htm")),
                            QUrl(QStringLiteral("https://pagelorn.org/a?b=c#d"))})
        EXPECT_EQ(addressToUrl(addressText(url)), url) << addressText(url).toStdString();
}

struct StepCase
{
    std::string name;
    int current;
    int smallest;
    int largest;
    int next;
};

class ZoomNextStep : public testing::TestWithParam<StepCase>
{
};

TEST_P(ZoomNextStep, StepsUpAndWraps)
{
    const StepCase &c = GetParam();
    EXPECT_EQ(Zoom::nextStep(c.current, c.smallest, c.largest), c.next);
}

INSTANTIATE_TEST_SUITE_P(Steps, ZoomNextStep,
                         testing::Values(StepCase{"SmallestToNext", 0, 0, 4, 1},
                                         StepCase{"MediumToLarger", 2, 0, 4, 3},
                                         StepCase{"LargerToLargest", 3, 0, 4, 4},
                                         StepCase{"LargestWrapsToSmallest", 4, 0, 4, 0},
                                         StepCase{"WrapsToOwnSmallest", 7, 5, 7, 5},
                                         StepCase{"OutOfRangeStartsOver", 9, 0, 4, 0},
                                         StepCase{"BelowRangeStartsAtSmallest", -3, 0, 4, 0}),
                         [](const testing::TestParamInfo<StepCase> &info) {
                             return info.param.name;
                         });

TEST(Zoom, StepsGrowFromSmallestToLargestAroundNormalSize)
{
    EXPECT_DOUBLE_EQ(Zoom::factorForStep(Zoom::MediumStep), 1.0);
    for (int s = Zoom::SmallestStep; s < Zoom::LargestStep; ++s)
        EXPECT_LT(Zoom::factorForStep(s), Zoom::factorForStep(s + 1)) << s;
    for (int s = Zoom::SmallestStep; s <= Zoom::LargestStep; ++s)
        EXPECT_EQ(Zoom::stepForFactor(Zoom::factorForStep(s)), s) << s;
}

TEST(Zoom, ForeignFactorsSnapToNearestStep)
{
    EXPECT_EQ(Zoom::stepForFactor(1.05), Zoom::MediumStep);
    EXPECT_EQ(Zoom::stepForFactor(0.25), Zoom::SmallestStep);
    EXPECT_EQ(Zoom::stepForFactor(5.0), Zoom::LargestStep);
    // Ctrl+wheel zoom to 1.1 then "Font size" goes to the next larger step.
    EXPECT_EQ(Zoom::nextStep(Zoom::stepForFactor(1.1)), Zoom::MediumStep + 1);
}

} // namespace
