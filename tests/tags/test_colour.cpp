#include "tags/colour.h"

#include <gtest/gtest.h>

using namespace Tags;

namespace {

TEST(HtmlColour, SixUpperCaseHexDigits)
{
    EXPECT_EQ(htmlColour({192, 192, 192}), "#C0C0C0");
    EXPECT_EQ(htmlColour({255, 0, 0}), "#FF0000");
    EXPECT_EQ(htmlColour({0, 10, 171}), "#000AAB");
}

struct BgrCase
{
    const char *name;
    const char *hex;
    std::optional<Rgb> expected;
};

class DecodeBgr : public ::testing::TestWithParam<BgrCase>
{
};

TEST_P(DecodeBgr, BlueSitsInTheHighByte)
{
    const std::optional<Rgb> got = decodeBgr(QString::fromLatin1(GetParam().hex));
    ASSERT_EQ(got.has_value(), GetParam().expected.has_value());
    if (got) {
        EXPECT_EQ(got->red, GetParam().expected->red);
        EXPECT_EQ(got->green, GetParam().expected->green);
        EXPECT_EQ(got->blue, GetParam().expected->blue);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, DecodeBgr,
    ::testing::Values(BgrCase{"grey", "333333", Rgb{0x33, 0x33, 0x33}},
                      BgrCase{"blue_high_red_low", "330099", Rgb{0x99, 0x00, 0x33}},
                      BgrCase{"short_number_has_no_blue", "9933", Rgb{0x33, 0x99, 0x00}},
                      BgrCase{"two_digits_are_red", "99FF", Rgb{0xFF, 0x99, 0x00}},
                      BgrCase{"bits_above_colour_ignored", "FFFFFFFF", Rgb{0xFF, 0xFF, 0xFF}},
                      BgrCase{"lower_case", "ccffcc", Rgb{0xCC, 0xFF, 0xCC}},
                      BgrCase{"not_hex", "zz", std::nullopt}, BgrCase{"empty", "", std::nullopt},
                      BgrCase{"too_long", "1FFFFFFFF", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CustomColours, ParseSkipsLinesWithoutAColour)
{
    const QList<Rgb> got = parseCustomColours("ColorA=FF0000\r\nrubbish\nColorB=xyz\nColorC=FF\n");
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0], (Rgb{0, 0, 255}));
    EXPECT_EQ(got[1], (Rgb{255, 0, 0}));
}

TEST(CustomColours, SixteenPresets)
{
    const QList<Rgb> presets = presetCustomColours();
    ASSERT_EQ(presets.size(), 16);
    EXPECT_EQ(presets[0], (Rgb{0x33, 0x33, 0x33}));  // ColorA
    EXPECT_EQ(presets[3], (Rgb{0x99, 0x00, 0x33}));  // ColorD=330099
    EXPECT_EQ(presets[7], (Rgb{0x33, 0x99, 0x00}));  // ColorH=9933
    EXPECT_EQ(presets[15], (Rgb{0xFF, 0xFF, 0xFF})); // ColorP=FFFFFFFF
}

} // namespace
