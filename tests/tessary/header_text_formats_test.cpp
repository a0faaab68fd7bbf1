/*
 * Checks the conversions between header values and their texts: speeds held as a count of
 * hundredths, versions, type texts made of a model and a version, and loose number reading. The
 * step tests walk tables whose rows give a start text, a change for the high part and one for the
 * low part, and the expected text. Rows at the ends of a range expect the text back unchanged.
 */
#include "tessary/rules/header_text_formats.h"

#include <gtest/gtest.h>

namespace {

namespace h = header_text_formats;

TEST(SpeedText, ShowsSecondsAndHundredths)
{
    // The value counts hundredths: 250 is 2 seconds and 50 hundredths. 10005 gives "100s05", so
    // the seconds are padded to two digits but may grow beyond them.
    const std::pair<int, const char*> cases[] = {{0, "00s00"}, {250, "02s50"}, {99, "00s99"}, {1234, "12s34"}, {10005, "100s05"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(h::speedText(value).toStdString(), text);
        EXPECT_EQ(h::speedValue(QString::fromLatin1(text)), value) << text;
    }
}

struct StepCase {
    const char* text;
    int highDelta;
    int lowDelta;
    const char* result;
};

const StepCase kSpeedSteps[] = {
    {"02s50", 0, 1, "02s51"},
    {"00s99", 0, 1, "01s00"},  // carry
    {"01s00", 0, -1, "00s99"},  // borrow
    {"00s00", 0, -1, "00s00"},  // nothing to borrow from
    {"00s30", -1, 0, "00s30"},  // seconds stay at zero
    {"05s10", 1, 0, "06s10"},
    {"7", 0, 1, "07s01"},       // no "s": the whole text is seconds
};

TEST(SpeedStep, CarriesAndBorrows)
{
    for (const StepCase& c : kSpeedSteps)
        EXPECT_EQ(h::stepSpeed(QString::fromLatin1(c.text), c.highDelta, c.lowDelta).toStdString(), c.result) << c.text;
}

// A step that would leave the range is dropped, not cut to the limit: 99.50 plus one whole stays
// 99.50 and does not become 99.99, and 0.50 minus one stays 0.50.
const StepCase kVersionSteps[] = {
    {"1.99", 0, 1, "2.00"},
    {"0.00", 0, -1, "0.00"},
    {"99.50", 1, 0, "99.50"},
    {"99.99", 0, 1, "99.99"},  // the top stays the top
    {"1.00", 0, -1, "0.99"},
    {"2.10", -1, 0, "1.10"},
    {"0.50", -1, 0, "0.50"},
    {"3", 0, 1, "3.01"},       // no point: hundredths 0
    {"1.05", 1, 0, "2.05"},
};

TEST(VersionStep, CarriesBorrowsAndStaysWithinTheWholeRange)
{
    for (const StepCase& c : kVersionSteps)
        EXPECT_EQ(h::stepVersion(QString::fromLatin1(c.text), c.highDelta, c.lowDelta).toStdString(), c.result) << c.text;
}

struct TypeTextCase {
    const char* typeText;
    const char* model;
    const char* version;
};

const TypeTextCase kTypeTexts[] = {
    {"MH230-V1.05", "MH230", "1.05"},
    {"VX-V2.00", "VX", "2.00"},     // the last V counts
    {"Spot", "Spot", "0.00"},       // no V
    {"V1.00", "", "1.00"},          // nothing before the V
    {"", "", "0.00"},
};

TEST(TypeText, SplitsAtTheLastV)
{
    for (const TypeTextCase& c : kTypeTexts) {
        const h::TypeTextParts parts = h::splitTypeText(QString::fromLatin1(c.typeText));
        EXPECT_EQ(parts.model.toStdString(), c.model) << c.typeText;
        EXPECT_EQ(parts.version.toStdString(), c.version) << c.typeText;
    }
    EXPECT_EQ(h::joinTypeText(QStringLiteral("MH230"), QStringLiteral("1.05")), QStringLiteral("MH230-V1.05"));
}

TEST(AtoiText, ReadsLikeTheCLibrary)
{
    EXPECT_EQ(h::atoiText(QStringLiteral("540")), 540);
    // Leading blanks are skipped and reading stops at the first character that is no digit.
    // Without a number in front the result is 0, the same as for the text "0".
    EXPECT_EQ(h::atoiText(QStringLiteral(" 12abc")), 12);
    EXPECT_EQ(h::atoiText(QStringLiteral("abc")), 0);
}

}  // namespace
