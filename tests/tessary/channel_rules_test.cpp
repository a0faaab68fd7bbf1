/*
 * Table-driven tests for the rules on channel values and channel types, run on records built in
 * memory without any window. The value tests go from a channel's entries to its free ranges, and
 * from there to the choices for a first, last and default value. The type tests ask for an index
 * first, pass it on to find the channel that would lose its type, and then check what applying the
 * type changes. The remaining tests compare the panel choice, the title and the caption text. No
 * test depends on state left by another.
 */
#include "tessary/rules/channel_rules.h"

#include <gtest/gtest.h>

#include "fixture_builders.h"
#include "tessary/fixture/fixture_vocabulary.h"

namespace {

namespace cr = channel_rules;
using CT = ChannelType;
using FK = FunctionKind;

// Each pair becomes a Brightness entry whose default equals its minimum, since the tests that use
// this look at the ranges alone.
ChannelDefinition dimmerWith(const QList<std::pair<int, int>>& ranges)
{
    QList<FunctionEntry> entries;
    for (const auto& [min, max] : ranges)
        entries.append(entry(FK::Brightness, 1, "x", min, max, min));
    return channel(CT::Dimmer, -1, {}, entries);
}

struct FreeCase {
    QList<std::pair<int, int>> taken;
    // List position of the entry to leave out of the count, or -1 to count them all.
    int ignored;
    QList<cr::ValueRange> free;
};

TEST(FreeRanges, AreWhatTheEntriesLeave)
{
    // Ranges include both ends: with 0-99 and 150-255 taken, 100-149 is free. The result is
    // ascending, and empty once all 256 values are taken.
    const FreeCase cases[] = {
        {{}, -1, {{0, 255}}},
        {{{0, 99}, {150, 255}}, -1, {{100, 149}}},
        {{{0, 255}}, -1, {}},
        {{{0, 255}}, 0, {{0, 255}}},  // the entry being edited frees its own range
        {{{10, 20}, {30, 40}}, -1, {{0, 9}, {21, 29}, {41, 255}}},
        {{{10, 20}, {15, 40}}, -1, {{0, 9}, {41, 255}}},  // overlapping entries from a file
    };
    for (const FreeCase& c : cases)
        EXPECT_EQ(cr::freeRanges(dimmerWith(c.taken), c.ignored), c.free);
}

TEST(ValueChoices, FollowTheFreeRangeOfTheFirstValue)
{
    const QList<cr::ValueRange> free = cr::freeRanges(dimmerWith({{0, 99}, {150, 255}}));
    const QList<int> firsts = cr::firstValueChoices(free);
    ASSERT_EQ(firsts.size(), 50);
    EXPECT_EQ(firsts.front(), 100);
    EXPECT_EQ(firsts.back(), 149);

    // A last value can run from the chosen first value to the end of the free range holding it:
    // 149 - 120 + 1 = 30 choices.
    const QList<int> lasts = cr::lastValueChoices(free, 120);
    ASSERT_EQ(lasts.size(), 30);
    EXPECT_EQ(lasts.front(), 120);
    EXPECT_EQ(lasts.back(), 149);

    const QList<int> defaults = cr::defaultValueChoices(120, 140);
    EXPECT_EQ(defaults.front(), 120);
    EXPECT_EQ(defaults.back(), 140);
    EXPECT_EQ(cr::middleDefault(120, 140), 130);
    // The middle is rounded down: (7 + 8) / 2 = 7.5 gives 7.
    EXPECT_EQ(cr::middleDefault(7, 8), 7);

    EXPECT_TRUE(cr::lastValueChoices(free, 99).isEmpty());  // not a free value
}

TEST(FreeValue, AFullChannelHasNone)
{
    EXPECT_FALSE(cr::hasFreeValue(dimmerWith({{0, 127}, {128, 255}})));
    // Only 128 is left between the two entries, and one value is enough.
    EXPECT_TRUE(cr::hasFreeValue(dimmerWith({{0, 127}, {129, 255}})));
}

TEST(InsertPosition, KeepsEntriesInValueOrder)
{
    const QList<FunctionEntry> entries = dimmerWith({{0, 9}, {20, 29}, {40, 49}}).functions;
    // The number is the list position the new entry takes: 10-19 goes behind 0-9 at 1, and 50-60
    // goes to the end at 3. The range 0-0 starts at the same value as an existing entry and is
    // placed behind it, at 1.
    const std::pair<std::pair<int, int>, qsizetype> cases[] = {
        {{10, 19}, 1}, {{50, 60}, 3}, {{30, 35}, 2}, {{0, 0}, 1},
    };
    for (const auto& [range, position] : cases)
        EXPECT_EQ(cr::insertPosition(entries, entry(FK::Brightness, 1, "n", range.first, range.second, range.first)), position);
}

struct TypeCase {
    const char* what;
    cr::ChannelMap channels;
    int channel;
    int type;
    // Channels numbered above this are hidden and do not count as holders.
    int shownCount;
    // Expected index, -1 for a type that has none.
    int index;
    // Channel that would lose its type, 0 when nobody has to.
    int holder;
};

TEST(TypeChange, FindsIndexAndTheChannelItWouldTakeFrom)
{
    // With RGB-R indexes 1 and 3 in use the free 2 is given. With 1, 2 and 3 in use the index
    // falls back to 1, which makes channel 1 the holder. A channel is never its own holder, and a
    // second dimmer takes nothing from the first.
    const TypeCase cases[] = {
        {"pan again", {{1, channel(CT::Pan)}, {2, channel(CT::Tilt)}, {3, {}}}, 3, CT::Pan, 3, -1, 1},
        {"pan first time", {{1, channel(CT::Tilt)}, {2, {}}}, 2, CT::Pan, 2, -1, 0},
        {"fourth RGB-R", {{1, channel(CT::RgbR, 1)}, {2, channel(CT::RgbR, 2)}, {3, channel(CT::RgbR, 3)}, {4, {}}}, 4, CT::RgbR, 4, 1, 1},
        {"free RGB index", {{1, channel(CT::RgbR, 1)}, {2, channel(CT::RgbR, 3)}, {3, {}}}, 3, CT::RgbR, 3, 2, 0},
        {"other colour", {{1, channel(CT::RgbG, 1)}, {2, {}}}, 2, CT::RgbR, 2, 1, 0},
        {"custom", {{1, channel(CT::CustomChannel, 1, "a")}, {2, {}}}, 2, CT::CustomChannel, 2, 2, 0},
        {"hidden channel ignored", {{1, {}}, {2, channel(CT::Pan)}}, 1, CT::Pan, 1, -1, 0},
        {"dimmer twice", {{1, channel(CT::Dimmer)}, {2, {}}}, 2, CT::Dimmer, 2, -1, 0},
        {"own channel", {{1, channel(CT::RgbB, 1)}}, 1, CT::RgbB, 1, 1, 0},
    };
    for (const TypeCase& c : cases) {
        // The index has to be known first, because two channels of an indexed type clash only when
        // their indexes are equal.
        const int index = cr::indexForNewType(c.channels, c.channel, c.type, c.shownCount);
        EXPECT_EQ(index, c.index) << c.what;
        EXPECT_EQ(cr::channelHolding(c.channels, c.channel, c.type, index, c.shownCount), c.holder) << c.what;
    }
}

TEST(TypeChange, ClearsTheOtherChannelAndTheNewOnesEntries)
{
    cr::ChannelMap channels{{1, channel(CT::Pan)}, {2, dimmerWith({{0, 10}})}};
    channels[2].name = "old";
    // Channel 1 loses its Pan and goes back to a default record. Channel 2 must not carry the name
    // and entries of its old type into the new one.
    cr::applyType(channels, 2, CT::Pan, -1, 1);
    EXPECT_EQ(channels[1], ChannelDefinition{});
    EXPECT_EQ(channels[2].type, CT::Pan);
    EXPECT_TRUE(channels[2].name.isEmpty());
    EXPECT_TRUE(channels[2].functions.isEmpty());
}

TEST(RightPanel, DependsOnTheType)
{
    // Unset gets the entry list but UndefinedChannel gets the title alone, so the two cannot be
    // treated as one type.
    const std::pair<int, cr::RightPanel> cases[] = {
        {CT::Pan, cr::RightPanel::TitleOnly},         {CT::UndefinedChannel, cr::RightPanel::TitleOnly},
        {CT::RgbG, cr::RightPanel::IndexPanel},       {CT::CustomChannel, cr::RightPanel::IndexPanel},
        {CT::Dimmer, cr::RightPanel::EntryList},      {CT::Unset, cr::RightPanel::EntryList},
    };
    for (const auto& [type, panel] : cases)
        EXPECT_EQ(cr::panelFor(type), panel) << type;
    EXPECT_EQ(cr::rightBoxTitle(3, CT::Dimmer), QStringLiteral("通道 3 -- 调光"));
    EXPECT_EQ(cr::rightBoxTitle(3, CT::Unset), QStringLiteral("通道 3"));
    // Channel number 0 stands for no selection and gives no title.
    EXPECT_TRUE(cr::rightBoxTitle(0, CT::Dimmer).isEmpty());
}

TEST(EntryCaption, AlignsKindIndexValuesAndName)
{
    // The numbers are minimum, default and maximum, padded to three digits. An index of -1 leaves
    // blanks where "(1)" would be, which keeps the columns in line. The name shown is the second
    // argument, not the one in the entry.
    EXPECT_EQ(cr::entryCaption(entry(FK::Brightness, 1, "", 16, 255, 16), QStringLiteral("Dim")),
              QStringLiteral("    亮度(1) 016----016----255       Dim"));
    EXPECT_EQ(cr::entryCaption(entry(FK::Shutter, -1, "", 0, 7, 3), QStringLiteral("Closed")),
              QStringLiteral("    光闸    000----003----007    Closed"));
}

}  // namespace
