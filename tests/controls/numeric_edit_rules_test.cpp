/*
 * Checks the text rules of the numeric edit as plain functions, without a widget. Three tables
 * drive three parameterized tests: whether one typed character is accepted, what a paste leaves in
 * the box, and which check a finished text fails first. Paste builds on the typing rule, so a
 * change to acceptsTyped can shift the paste table too. Validation is separate and must cope with
 * text that typing alone would refuse.
 */
#include "controls/numeric_edit_rules.h"

#include <gtest/gtest.h>

namespace {

namespace r = numeric_edit_rules;

// The text is split at the caret: accepting the character would give before + typed + after.
struct TypingCase {
    const char* before;
    char typed;
    const char* after;
    int decimalMode;
    bool accepted;
};

// The rule is stricter than number syntax in places. A point before an exponent is refused (1.e5),
// an e needs a digit right in front of it, and only one minus is allowed in the whole text, so -1e
// cannot go on to -1e-5 although that is a number.
const TypingCase kTyping[] = {
    {"", '5', "", r::AllowPoint, true},
    {"", 'x', "", r::AllowPoint, false},       // not a number character
    {"", '.', "", r::AllowPoint, false},       // the text would be "."
    {"", 'e', "", r::AllowPoint, false},       // the text would be "e"
    {"", 'E', "", r::AllowPoint, false},
    {"1", '.', ".5", r::AllowPoint, false},    // a second point (typing into 1.5)
    {"1.", '5', "", r::AllowPoint, true},
    {"1", '.', "", r::WholeNumbers, false},    // whole-number box
    {"1", '.', "", r::AllowPoint, true},
    {"1e", '.', "", r::AllowPoint, false},     // no point in the exponent
    {"1", '.', "e5", r::AllowPoint, false},
    {"-", '.', "", r::AllowPoint, false},
    {"1", '-', "", r::AllowPoint, false},      // minus after a digit
    {"", '-', "1", r::AllowPoint, true},
    {"", '-', "-1", r::AllowPoint, false},     // second minus
    {"", '+', "-1", r::AllowPoint, false},
    {"1e", '-', "", r::AllowPoint, true},      // exponent sign
    {"-1e", '-', "", r::AllowPoint, false},    // already a minus
    {"1e", '+', "", r::AllowPoint, true},
    {"", '+', ".5", r::AllowPoint, false},
    {"", '5', "-1", r::AllowPoint, false},     // digit before a sign
    {"1", 'e', "", r::AllowPoint, true},
    {"1e5", 'e', "", r::AllowPoint, false},    // second exponent
    {"1.", 'e', "", r::AllowPoint, false},
    {"1", 'E', ".5", r::AllowPoint, false},
    {"-", 'e', "", r::AllowPoint, false},
};

class NumericTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(NumericTyping, AcceptsOnlyNumberShapedText)
{
    const TypingCase& c = GetParam();
    // On failure the bars in the message mark where the character went in, so 1|.|.5 reads as a
    // point typed into 1.5.
    EXPECT_EQ(r::acceptsTyped(QChar::fromLatin1(c.typed), QString::fromLatin1(c.before), QString::fromLatin1(c.after),
                              c.decimalMode),
              c.accepted)
        << c.before << "|" << c.typed << "|" << c.after;
}

// Without a name function gtest numbers the cases by row, so a row inserted in the middle renames
// those after it.
INSTANTIATE_TEST_SUITE_P(Table, NumericTyping, ::testing::ValuesIn(kTyping));

struct PasteCase {
    const char* clipboard;
    const char* before;
    const char* after;
    int decimalMode;
    int maxLength;
    const char* text;  // nullptr: refused
    int caret;
};

// Characters go in one at a time, each judged against what is already there: 3.4 pasted after 1
// grows through 13 and 13. to 13.4, with the caret at 4. A result over maxLength is refused whole,
// not cut: 12 plus 123 makes five characters where four fit. The x1x row fits in three because the
// letters are gone before the length is taken.
const PasteCase kPaste[] = {
    {"a1b2", "", "", r::AllowPoint, 32767, "12", 2},
    {"1.5", "", "", r::WholeNumbers, 32767, "15", 2},
    {"1.5", "", "", r::AllowPoint, 32767, "1.5", 3},
    {"3.4", "1", "", r::AllowPoint, 32767, "13.4", 4},
    {"-7", "1", "", r::AllowPoint, 32767, "17", 2},       // the minus fails the typing rule
    {"99", "1", "0", r::AllowPoint, 32767, "1990", 3},    // caret after the inserted text
    {"123", "12", "", r::AllowPoint, 4, nullptr, 0},      // longer than the box allows
    {"x1x", "12", "", r::AllowPoint, 3, "121", 3},        // filtered first, then measured
};

class NumericPaste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(NumericPaste, FiltersThenTypesEachCharacter)
{
    const PasteCase& c = GetParam();
    const auto result = r::paste(QString::fromLatin1(c.clipboard), QString::fromLatin1(c.before),
                                 QString::fromLatin1(c.after), c.decimalMode, c.maxLength);
    // For a refused paste the table's caret has no meaning and is not compared.
    if (!c.text) {
        EXPECT_FALSE(result.has_value());
        return;
    }
    // Must stop the test here, since reading an empty optional below would be undefined.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->text.toStdString(), c.text);
    EXPECT_EQ(result->caret, c.caret);
}

INSTANTIATE_TEST_SUITE_P(Table, NumericPaste, ::testing::ValuesIn(kPaste));

struct ValidationCase {
    const char* text;
    float minimum;
    float maximum;
    int rangeMode;
    const char* pattern;  // nullptr: the default pattern
    bool allowEmpty;
    r::Failure failure;
    const char* message;
};

// The pattern has to match the whole text: 1.5 contains digits, yet the table expects it to fail
// this pattern.
const char* const kWhole = R"(\d+)";

// The rows fix the order of the checks: empty, not a number, pattern, range. So -3 in [0, 10] with
// the whole-number pattern reports the pattern, although it is out of range as well. A round
// bracket in the message marks an excluded limit, which is why 50 fails (1, 50). Surrounding
// spaces are ignored, and 1e999, too big for a float, counts as out of range rather than as no
// number.
const ValidationCase kValidation[] = {
    {"50", 1, 50, r::ClosedClosed, kWhole, false, r::Failure::None, ""},
    {"51", 1, 50, r::ClosedClosed, kWhole, false, r::Failure::OutOfRange, "请输入[1, 50]之间的数值。"},
    {"50", 1, 50, r::OpenOpen, kWhole, false, r::Failure::OutOfRange, "请输入(1, 50)之间的数值。"},
    {"1", 1, 50, r::OpenClosed, kWhole, false, r::Failure::OutOfRange, "请输入(1, 50]之间的数值。"},
    {"50", 1, 50, r::ClosedOpen, kWhole, false, r::Failure::OutOfRange, "请输入[1, 50)之间的数值。"},
    {"1e+06", 0, 1000000, r::ClosedClosed, nullptr, false, r::Failure::None, ""},
    {"2e+06", 0, 1000000, r::ClosedClosed, nullptr, false, r::Failure::OutOfRange, "请输入[0, 1e+06]之间的数值。"},
    {"007", 0, 10, r::ClosedClosed, kWhole, false, r::Failure::None, ""},
    {"  7 ", 0, 10, r::ClosedClosed, kWhole, false, r::Failure::None, ""},
    {"", 0, 10, r::ClosedClosed, nullptr, false, r::Failure::Empty, "数值不能为空，请输入数值。"},
    {"   ", 0, 10, r::ClosedClosed, nullptr, true, r::Failure::None, ""},
    {"1-2", 0, 10, r::ClosedClosed, nullptr, false, r::Failure::NotANumber, "请输入数字。"},
    {"-", 0, 10, r::ClosedClosed, nullptr, false, r::Failure::NotANumber, "请输入数字。"},
    // A number of the wrong form says so, not that it is out of range.
    {"1.5", 0, 10, r::ClosedClosed, kWhole, false, r::Failure::Pattern, "whole"},
    {"-3", 0, 10, r::ClosedClosed, kWhole, false, r::Failure::Pattern, "whole"},
    {"1e1", 0, 100, r::ClosedClosed, kWhole, false, r::Failure::Pattern, "whole"},
    {"1.05", 0, 100, r::ClosedClosed, R"([+-]?\d+(\.\d+)?)", false, r::Failure::None, ""},
    {"100.5", 0, 100, r::ClosedClosed, nullptr, false, r::Failure::OutOfRange, "请输入[0, 100]之间的数值。"},
    {"0.5", 0.25f, 2.5f, r::ClosedClosed, nullptr, false, r::Failure::None, ""},
    {"3", 0.25f, 2.5f, r::ClosedClosed, nullptr, false, r::Failure::OutOfRange, "请输入[0.25, 2.5]之间的数值。"},
    {"1e999", 0, 10, r::ClosedClosed, nullptr, false, r::Failure::OutOfRange, "请输入[0, 10]之间的数值。"},
};

class NumericValidation : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(NumericValidation, GivesTheFirstFailingCheck)
{
    const ValidationCase& c = GetParam();
    r::Settings s;
    s.minimum = c.minimum;
    s.maximum = c.maximum;
    s.rangeMode = c.rangeMode;
    s.allowEmpty = c.allowEmpty;
    // A null pattern leaves the default of Settings in force, so those rows test the default too.
    if (c.pattern)
        s.valuePattern = QString::fromLatin1(c.pattern);
    s.patternMessage = QStringLiteral("whole");
    const r::Validation v = r::validate(QString::fromLatin1(c.text), s);
    EXPECT_EQ(v.failure, c.failure) << c.text;
    // toStdString gives UTF-8, so the Chinese literals in the table must be compiled as UTF-8 to
    // match.
    EXPECT_EQ(v.message.toStdString(), c.message);
}

INSTANTIATE_TEST_SUITE_P(Table, NumericValidation, ::testing::ValuesIn(kValidation));

TEST(NumericValidationValue, IsTheParsedNumber)
{
    r::Settings s;
    s.minimum = 0;
    s.maximum = 1000000;
    // The exponent form has to be read back because the range message itself prints a limit of
    // 1000000 as 1e+06.
    EXPECT_FLOAT_EQ(r::validate(QStringLiteral("1e+06"), s).value, 1000000.0f);
    EXPECT_FLOAT_EQ(r::validate(QStringLiteral("12.5"), s).value, 12.5f);
}

TEST(NumericValidationValue, DisabledBoxIsValidWhateverItHolds)
{
    r::Settings s;
    s.minimum = 1;
    s.maximum = 2;
    // The last argument says whether the box is enabled. When it is false no check applies, not
    // even the one for a number; leaving it out acts like true, as the table above shows.
    EXPECT_TRUE(r::validate(QStringLiteral("abc"), s, false).valid());
    EXPECT_FALSE(r::validate(QStringLiteral("abc"), s, true).valid());
}

}  // namespace
