#include "platform/core/Number.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {

struct ReadCase {
    const char* text;
    double value;
};

TEST(ReadNumber, FollowsTheCConventionsWithoutLocaleOrSpecialForms)
{
    const ReadCase cases[] = {
        {"", 0},           {"85", 85},        {"  85.5", 85.5},   {"\t-3.25x", -3.25},
        {"+7", 7},         {".5", 0.5},       {"5.", 5},          {"1e2", 100},
        {"1e", 1},         {"1e+", 1},        {"2E-1", 0.2},      {"abc", 0},
        {"nan", 0},        {"inf", 0},        {"-infinity", 0},   {"0x1A", 0},
        {"1e999", 0},      {"-", 0},          {".", 0},           {"12,5", 12},
        {"3000000000123", 3000000000123.0},   {"八十", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(core::ReadNumber(c.text), c.value) << c.text;
}

TEST(ReadInt, ReadsTheLeadingIntegerAndClamps)
{
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"42", 42}, {" -7abc", -7}, {"69.5", 69}, {"x1", 0},
        {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(core::ReadInt(text), value) << text;
}

TEST(FloatKey, IsThe32BitValueAndNeverInfinite)
{
    EXPECT_EQ(core::FloatKey("80.0"), 80.0f);
    EXPECT_EQ(core::FloatKey(""), 0.0f);
    EXPECT_EQ(core::FloatKey(1e300), 3.40282347e38f);
    EXPECT_EQ(core::FloatKey("2000000000001"), core::FloatKey("2000000000002"));
}

struct FormatCase {
    double value;
    int width;
    int decimals;
    const char* text;
};

TEST(FormatFixed, RoundsExactTiesAwayFromZeroAndPadsLeft)
{
    const FormatCase cases[] = {
        {85.25, 0, 1, "85.3"},    {-85.25, 0, 1, "-85.3"},   {85.35, 0, 1, "85.3"},  // 85.35 is below the tie
        {2.5, 0, 0, "3"},         {0.125, 0, 2, "0.13"},     {170.5, 10, 1, "     170.5"},
        {85.0, 6, 1, "  85.0"},   {0.0, 5, 1, "  0.0"},      {37.5, 5, 1, " 37.5"},
        {1234567.0, 3, 1, "1234567.0"}, {-0.04, 0, 1, "-0.0"}, {7.0, 0, 0, "7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::FormatFixed(c.value, c.width, c.decimals), c.text) << c.value;
}

TEST(FormatFixed, NonFiniteValuesFormatAsZero)
{
    EXPECT_EQ(core::FormatFixed(std::numeric_limits<double>::quiet_NaN(), 0, 1), "0.0");
    EXPECT_EQ(core::FormatFixed(std::numeric_limits<double>::infinity(), 0, 2), "0.00");
}

TEST(NumberHelpers, IgnoreADecimalCommaLocale)
{
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    std::string old = std::setlocale(LC_ALL, nullptr);
    const char* found = nullptr;
    for (const char* n : names)
        if (std::setlocale(LC_ALL, n)) {
            found = n;
            break;
        }
    if (!found)
        GTEST_SKIP() << "no decimal-comma locale on this machine";
    EXPECT_DOUBLE_EQ(core::ReadNumber("85.5"), 85.5);
    EXPECT_DOUBLE_EQ(core::ReadNumber("85,5"), 85.0);
    EXPECT_EQ(core::FormatFixed(85.25, 6, 1), "  85.3");
    std::setlocale(LC_ALL, old.c_str());
}

}  // namespace
