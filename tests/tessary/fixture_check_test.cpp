/*
 * Runs the fixture check on small records that are each wrong in one way, and looks at the first
 * problem reported: its channel, part of its text, and whether the list blocks saving. The table
 * feeds one parameterized test, while two plain tests cover a record with no problems and one with
 * two. Problems come in two strengths: an overlap, for example, is reported but can still be
 * saved, while a comma in a name blocks saving.
 */
#include "tessary/rules/fixture_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "fixture_builders.h"
#include "tessary/fixture/fixture_vocabulary.h"

namespace {

using CT = ChannelType;
using FK = FunctionKind;

// The count is set to match the two channels, so a problem with the count appears only where a
// case changes it.
FixtureDefinition twoChannels(ChannelDefinition first, ChannelDefinition second)
{
    FixtureDefinition f;
    f.channelCount = 2;
    f.channels = {{1, std::move(first)}, {2, std::move(second)}};
    return f;
}

struct CheckCase {
    const char* what;
    // Called while the test runs, so the static table holds functions and builds no records
    // itself.
    std::function<FixtureDefinition()> record;
    // The value 0 means the problem belongs to the fixture as a whole, such as its manufacturer or
    // channel count.
    int channel;     // channel of the first problem
    bool blocks;
    const char* text;  // part of the problem text
};

// A duplicate is reported at the later channel: Pan on 1 and 2 names channel 2. Two Gobo channels
// clash here because both hold a Gobo entry with index 1. Missing types or indexes, duplicates,
// overlaps (0-20 and 10-30), inverted ranges and a default outside its range leave saving
// possible. Texts with reserved characters, a kind that belongs to another type, and numbers past
// their limit (brightness index 4, value 300, count 51) block it.
const CheckCase kCases[] = {
    {"untyped channel", [] { return twoChannels(channel(CT::Pan), {}); }, 2, false, "没有设定通道类型"},
    {"overlap",
     [] { return twoChannels(channel(CT::Dimmer, -1, {}, {entry(FK::Brightness, 1, "a", 0, 20, 0), entry(FK::Strobe, 1, "b", 10, 30, 10)}), channel(CT::Pan)); },
     1, false, "重叠"},
    {"inverted",
     [] { return twoChannels(channel(CT::Dimmer, -1, {}, {entry(FK::Brightness, 1, "a", 30, 20, 25)}), channel(CT::Pan)); },
     1, false, "小于"},
    {"default outside",
     [] { return twoChannels(channel(CT::Dimmer, -1, {}, {entry(FK::Brightness, 1, "a", 0, 20, 40)}), channel(CT::Pan)); },
     1, false, "默认"},
    {"pan twice", [] { return twoChannels(channel(CT::Pan), channel(CT::Pan)); }, 2, false, "重复"},
    {"same RGB index", [] { return twoChannels(channel(CT::RgbR, 2), channel(CT::RgbR, 2)); }, 2, false, "重复"},
    {"same function group",
     [] { return twoChannels(channel(CT::Gobo, -1, {}, {entry(FK::Gobo, 1, "a", 0, 9, 0)}), channel(CT::Gobo, -1, {}, {entry(FK::Gobo, 1, "b", 0, 9, 0)})); },
     2, false, "GoboA"},
    {"index missing", [] { return twoChannels(channel(CT::ColorMixing, -1, "x"), channel(CT::Pan)); }, 1, false, "系数"},
    {"comma in a name",
     [] { return twoChannels(channel(CT::Dimmer, -1, {}, {entry(FK::Brightness, 1, "a,b", 0, 9, 0)}), channel(CT::Pan)); },
     1, true, "无法保存"},
    {"brace in a manufacturer",
     [] { FixtureDefinition f = twoChannels(channel(CT::Pan), channel(CT::Tilt)); f.manufacturer = "a}b"; return f; },
     0, true, "制造商"},
    {"kind of another type",
     [] { return twoChannels(channel(CT::Dimmer, -1, {}, {entry(FK::Gobo, 1, "a", 0, 9, 0)}), channel(CT::Pan)); },
     1, true, "不属于"},
    {"brightness index 4",
     [] { return twoChannels(channel(CT::Dimmer, -1, {}, {entry(FK::Brightness, 4, "a", 0, 9, 0)}), channel(CT::Pan)); },
     1, true, "系数"},
    {"value above 255",
     [] { return twoChannels(channel(CT::Dimmer, -1, {}, {entry(FK::Brightness, 1, "a", 0, 300, 0)}), channel(CT::Pan)); },
     1, true, "0到255"},
    {"count above 50", [] { FixtureDefinition f = twoChannels(channel(CT::Pan), channel(CT::Tilt)); f.channelCount = 51; return f; },
     0, true, "通道数量"},
    {"header name inside an entry name",
     [] { return twoChannels(channel(CT::Dimmer, -1, {}, {entry(FK::Brightness, 1, "x\"PAN\"", 0, 9, 0)}), channel(CT::Pan)); },
     1, true, "无法保存"},
};

class FixtureCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(FixtureCheck, NamesTheChannelOfTheProblem)
{
    const CheckCase& c = GetParam();
    const QList<FixtureProblem> problems = checkFixture(c.record());
    // Must stop the test here, because front() may not be called on an empty list.
    ASSERT_FALSE(problems.isEmpty()) << c.what;
    EXPECT_EQ(problems.front().channel, c.channel) << c.what;
    // This looks at the whole list and not just the first problem, so a row expecting false needs
    // a record in which no problem blocks.
    EXPECT_EQ(anyBlocksSaving(problems), c.blocks) << c.what;
    EXPECT_TRUE(problems.front().text.contains(QString::fromUtf8(c.text))) << c.what << ": " << problems.front().text.toStdString();
}

// Each row runs as a test of its own, so a failing row does not hide the ones after it.
INSTANTIATE_TEST_SUITE_P(Table, FixtureCheck, ::testing::ValuesIn(kCases));

TEST(FixtureCheckClean, AGoodFixtureHasNoProblems)
{
    // Pan needs neither entries nor an index, and the dimmer's single entry covers 0-255 with its
    // default inside.
    FixtureDefinition f = twoChannels(channel(CT::Pan), channel(CT::Dimmer, -1, {}, {entry(FK::Brightness, 1, "Dim", 0, 255, 0, 0, 100)}));
    EXPECT_TRUE(checkFixture(f).isEmpty());
}

TEST(FixtureCheckClean, ListsEveryProblemAtOnce)
{
    FixtureDefinition f;
    f.channelCount = 3;
    // Channel 1 has no type and channel 3 repeats the Pan of channel 2. That makes two problems,
    // so the check has to go on after the first.
    f.channels = {{1, {}}, {2, channel(CT::Pan)}, {3, channel(CT::Pan)}};
    EXPECT_EQ(checkFixture(f).size(), 2);
}

}  // namespace
