// The tab record layouts: what a write carries, what an answer fills, which answers are a
// block's.
#include "vantor/tabs/figure_lists.h"
#include "vantor/tabs/fixture_enabling.h"
#include "vantor/tabs/manual_steps.h"
#include "vantor/tabs/tab_records.h"

#include "common/controller_protocol.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

using tab_records::Name;
// Goes into byte 3 of the frames built and expected below.
constexpr std::uint8_t kModel = 0xB3;
// Mode 3, group 7, block 12. The three differ, so a frame with two address bytes swapped cannot
// pass by chance.
constexpr tab_records::Address kBlock{3, 7, 12};

// Dereferences the lookup without a check, so `sub` must be a sub-command that layoutFor knows.
const tab_records::Layout& layout(std::uint8_t sub)
{
    return *tab_records::layoutFor(sub);
}

// An answer of `sub` for kBlock with the given bytes.
QByteArray answer(std::uint8_t sub, std::initializer_list<std::pair<int, int>> bytes)
{
    // The frame takes its size from the layout and starts as zeros, so a byte the caller does not
    // list reads as 0. The checksum byte stays 0 as well.
    QByteArray frame(layout(sub).length, '\0');
    frame[0] = char(0xFD);
    frame[1] = char(frame.size());
    frame[2] = 0x61;
    frame[3] = char(kModel);
    frame[4] = char(sub);
    // The address goes to bytes 7 to 9. Frames of 0xA9 carry it one byte earlier, so this helper
    // does not fit them.
    frame[7] = char(kBlock.mode);
    frame[8] = char(kBlock.group);
    frame[9] = char(kBlock.block);
    // Offsets count from the start of the frame, not from the first data byte. The pairs are
    // applied after the header and could overwrite it.
    for (auto [at, value] : bytes)
        frame[at] = char(value);
    return frame;
}

int byteAt(const QByteArray& frame, int at)
{
    // A char may be signed, so 0xFF would compare as -1 without the conversion; with it the tests
    // can write 255.
    return std::uint8_t(frame[at]);
}

// Four edits on a fresh record are checked against literal bytes. From byte 12: figure 3 is 03,
// speed 40 is 28 00, split 2 is 02, and the time difference 25 on bytes 21 and 22 is 19 00.
TEST(TabRecords, TheMotionCaseGoesOutByteForByte)
{
    const auto& motion = layout(tab_records::kMotion);
    QByteArray record = tab_records::initialRecord(motion);
    tab_records::set(record, motion, Name::Figure, 3);
    tab_records::set(record, motion, Name::RunSpeed, 40);
    tab_records::set(record, motion, Name::Split, 2);
    tab_records::set(record, motion, Name::TimeDifference, 25);
    const QByteArray frame = tab_records::frame(motion, record, kModel, kBlock, tab_records::Action::Write);
    // Fatal, because the checks below index up to byte 31.
    ASSERT_EQ(frame.size(), 32);
    // Byte 1 repeats the frame's size, 0x20 = 32, and byte 5 is the action, 1 for a write.
    EXPECT_EQ(frame.left(10), QByteArray::fromHex("FA 20 61 B3 01 01 00 03 07 0C"));
    EXPECT_EQ(frame.mid(12, 11), QByteArray::fromHex("03 28 00 02 00 00 00 00 00 19 00"));
    EXPECT_EQ(byteAt(frame, 31), controller_protocol::checksum(frame, 31));
}

// Compares the frame before and after a single edit, so a field with a wrong offset or width shows
// up as a change outside its own bytes.
TEST(TabRecords, EachFieldLandsOnItsBytesAndOnlyThere)
{
    struct Case {
        std::uint8_t sub;
        Name name;
        int index;
        int value;
        QByteArray bytes;  // from byte `at`
        int at;
    };
    // Two-byte values go low byte first: 600 is 0x0258 and lands as 58 02. The same name may sit
    // elsewhere in another layout, as PlateEffect does on byte 15 of 0x21 and byte 13 of 0x41.
    // Channel values count from 1, with channel 1 on byte 22, so channel 32 is on byte 22 + 31 =
    // 53.
    const Case cases[] = {
        {0x01, Name::Figure, 0, 255, QByteArray::fromHex("FF"), 12},
        {0x51, Name::Shutter, 0, 255, QByteArray::fromHex("FF"), 13},
        {0x52, Name::DimmingSpeed, 0, 77, QByteArray::fromHex("4D"), 21},
        {0x51, Name::TimeDifference, 0, 600, QByteArray::fromHex("5802"), 22},
        {0x21, Name::PlateEffect, 0, 2, QByteArray::fromHex("02"), 15},
        {0x41, Name::PlateEffect, 0, 2, QByteArray::fromHex("02"), 13},
        {0x22, Name::TimeDifference, 0, 300, QByteArray::fromHex("2C01"), 20},
        {0x33, Name::AutoMask, 0, 0xA0, QByteArray::fromHex("A0"), 17},
        {0x31, Name::TimeDifference, 0, 125, QByteArray::fromHex("7D00"), 22},
        {0x03, Name::Speed2, 0, 100, QByteArray::fromHex("6400"), 15},
        {0x0A, Name::Colour, 10, 200, QByteArray::fromHex("C8"), 39},
        {0x0A, Name::Custom, 1, 9, QByteArray::fromHex("09"), 20},
        {0x0B, Name::Duration, 0, 10000, QByteArray::fromHex("1027"), 20},
        {0x0B, Name::ChannelValue, 32, 255, QByteArray::fromHex("FF"), 53},
        {0xA9, Name::PointY, 2, 250, QByteArray::fromHex("FA"), 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.sub) << " byte " << c.at);
        const auto& l = layout(c.sub);
        QByteArray record = tab_records::initialRecord(l);
        // The baseline is the untouched initial record rather than zeros, because a field may
        // start at a value other than 0.
        const QByteArray before = tab_records::frame(l, record, kModel, kBlock, tab_records::Action::Write);
        tab_records::set(record, l, c.name, c.index, c.value);
        const QByteArray after = tab_records::frame(l, record, kModel, kBlock, tab_records::Action::Write);
        EXPECT_EQ(after.mid(c.at, c.bytes.size()), c.bytes);
        // Stops before the last byte: that is the checksum, which changes with the edited value.
        for (int i = 0; i < l.length - 1; ++i) {
            if (i < c.at || i >= c.at + c.bytes.size()) {
                EXPECT_EQ(after[i], before[i]) << "byte " << i;
            }
        }
        // Read from the finished frame, not from the record: both use the same offsets, so valueOf
        // works on either.
        EXPECT_EQ(tab_records::valueOf(after, l, c.name, c.index), c.value);
    }
}

// A typed value beyond the range is moved to the nearest end: 300 becomes 255, -4 becomes 0 and
// 900 becomes 600. The limits belong to the field, so Brightness stops at 100 while Strobe keeps
// 255.
TEST(TabRecords, EditsAreBoundedToTheirRange)
{
    struct Case {
        std::uint8_t sub;
        Name name;
        int index;
        int typed;
        int kept;
    };
    const Case cases[] = {
        {0xA9, Name::PointX, 1, 300, 255}, {0xA9, Name::PointY, 2, -4, 0},  {0x51, Name::Brightness, 0, 180, 100},
        {0x51, Name::Strobe, 0, 255, 255},  {0x01, Name::TimeDifference, 0, 900, 600},
        {0x0B, Name::TotalSteps, 0, 40, 32}, {0x0B, Name::Duration, 0, 20000, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto& l = layout(c.sub);
        QByteArray record = tab_records::initialRecord(l);
        tab_records::set(record, l, c.name, c.index, c.typed);
        EXPECT_EQ(tab_records::valueOf(record, l, c.name, c.index), c.kept);
    }
}

// Reading treats a bad value differently from editing: valueOf gives nullopt where set would have
// moved the value to the end of the range.
TEST(TabRecords, AnswerValuesOutOfRangeLeaveTheirControlAlone)
{
    const auto& dimming = layout(0x51);
    // Brightness 120 and effect 11 are out of range; shutter 255 is "cleared"; strobe 60 stands.
    const QByteArray in = answer(0x51, {{12, 120}, {13, 255}, {14, 60}, {16, 11}, {19, 3}});
    EXPECT_EQ(tab_records::valueOf(in, dimming, Name::Brightness), std::nullopt);
    EXPECT_EQ(tab_records::valueOf(in, dimming, Name::Shutter), 255);
    EXPECT_EQ(tab_records::valueOf(in, dimming, Name::Strobe), 60);
    EXPECT_EQ(tab_records::valueOf(in, dimming, Name::DimmingEffect), std::nullopt);
    EXPECT_EQ(tab_records::valueOf(in, dimming, Name::Split), 3);
    // Written back, a field out of range goes as its first value, not as the stray byte.
    const QByteArray out = tab_records::frame(dimming, in, kModel, kBlock, tab_records::Action::Write);
    EXPECT_EQ(byteAt(out, 12), 0);
    // The effect's range begins at 1, so the stray 11 is replaced by 1, while brightness falls
    // back to 0.
    EXPECT_EQ(byteAt(out, 16), 1);
}

// Some bytes of an answer only describe the fixture. Each answer here mixes them with ordinary
// values and is framed again as a write: the former must come out as 0, the latter unchanged.
TEST(TabRecords, WhatTheControllerTellsAboutTheFixtureIsNeverWrittenBack)
{
    const QByteArray other = answer(0x0A, {{40, 1}, {46, 1}, {47, 3}, {48, 10}, {13, 99}});
    const QByteArray otherOut = tab_records::frame(layout(0x0A), other, kModel, kBlock, tab_records::Action::Write);
    // Bytes 40 to 48 are the ones otherSliders reads to decide which sliders work.
    EXPECT_EQ(otherOut.mid(40, 9), QByteArray(9, '\0'));
    EXPECT_EQ(byteAt(otherOut, 13), 99);
    const QByteArray manual = answer(0x0B, {{10, 4}, {11, 2}, {14, 12}, {12, 5}, {13, 8}});
    const QByteArray manualOut = tab_records::frame(layout(0x0B), manual, kModel, kBlock, tab_records::Action::Write);
    EXPECT_EQ(manualOut.mid(10, 2), QByteArray(2, '\0'));  // library slot, fixture count
    // Byte 14 is the channel count that manualChannels reads.
    EXPECT_EQ(byteAt(manualOut, 14), 0);
    // The current step, 5, and the total, 8, are the user's own values and survive.
    EXPECT_EQ(manualOut.mid(12, 2), QByteArray::fromHex("0508"));
    const QByteArray speed = answer(0x03, {{29, 2}});
    // Byte 29 tells how many speed sliders the fixture has.
    EXPECT_EQ(byteAt(tab_records::frame(layout(0x03), speed, kModel, kBlock, tab_records::Action::Write), 29), 0);
}

// Byte 5 tells the frames of one record apart: 0 reads, 1 writes, 2 starts a preview and 3 stops
// it.
TEST(TabRecords, PreviewAndReadFramesOfTheSameRecord)
{
    const auto& rgb = layout(0x32);
    QByteArray record = tab_records::initialRecord(rgb);
    tab_records::set(record, rgb, Name::Red, 200);
    // A preview start carries the edited values, so the controller can show them without a write.
    const QByteArray start = tab_records::frame(rgb, record, kModel, kBlock, tab_records::Action::PreviewStart);
    EXPECT_EQ(byteAt(start, 5), 2);
    EXPECT_EQ(byteAt(start, 12), 200);
    const QByteArray stop = tab_records::headerOnlyFrame(layout(0x01), kModel, kBlock, tab_records::Action::PreviewStop);
    EXPECT_EQ(stop.left(10), QByteArray::fromHex("FA 20 61 B3 01 03 00 03 07 0C"));
    // Bytes 10 to 30 are empty; byte 31 is left out of the check because it holds the checksum.
    EXPECT_EQ(stop.mid(10, 21), QByteArray(21, '\0'));
    // The last argument is the step to read, and it goes to byte 12.
    const QByteArray read = tab_records::readFrame(layout(0x0B), kModel, kBlock, 9);
    EXPECT_EQ(read.left(13), QByteArray::fromHex("FA 40 61 B3 0B 00 00 03 07 0C 00 00 09"));
    const QByteArray points = tab_records::readFrame(layout(0xA9), kModel, kBlock);
    // The 0xA9 frame has its address at bytes 6 to 8, one earlier than the other layouts here, and
    // is 0x1E = 30 bytes long.
    EXPECT_EQ(points.left(9), QByteArray::fromHex("FA 1E 61 B3 A9 00 03 07 0C"));
}

// belongsTo decides whether an answer may fill a tab. Each case spoils one thing at a time, so a
// failure names the check that is missing.
TEST(TabRecords, AnAnswerFillsOnlyTheBlockItIsOf)
{
    struct Case {
        const char* what;
        QByteArray frame;
        bool belongs;
    };
    QByteArray otherGroup = answer(0x31, {});
    otherGroup[8] = 8;
    QByteArray otherBlock = answer(0x31, {});
    otherBlock[9] = 11;
    QByteArray otherMode = answer(0x31, {});
    otherMode[7] = 4;
    // A zero in both mode and block is taken as "not filled in" and accepted; a wrong nonzero
    // value in either is refused.
    QByteArray noBlockNoMode = answer(0x31, {});
    noBlockNoMode[7] = 0;
    noBlockNoMode[9] = 0;
    // The answer cut to 20 bytes still has its whole header and address, so only its length can
    // give it away.
    const Case cases[] = {
        {"this block", answer(0x31, {}), true},
        {"another group", otherGroup, false},
        {"another block", otherBlock, false},
        {"another mode", otherMode, false},
        {"mode and block left empty", noBlockNoMode, true},
        {"another tab", answer(0x32, {}), false},
        {"cut short", answer(0x31, {}).left(20), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tab_records::belongsTo(c.frame, layout(0x31), kBlock), c.belongs);
    }
}

// The list offers up to three steps before the current one and never the step itself. Steps after
// it fill the list only at the start: 1 of 32 gives 2, 3, 4, and 9 of 10 gives 6, 7, 8 and then
// 10. At 31 of 32 the expected list ends at 30.
TEST(ManualSteps, CopyListAroundTheCurrentStep)
{
    struct Case {
        int current;
        int total;
        std::vector<int> choices;
    };
    const Case cases[] = {
        {9, 10, {6, 7, 8, 10}}, {1, 1, {}}, {1, 32, {2, 3, 4}}, {2, 3, {1, 3}}, {31, 32, {28, 29, 30}}, {32, 32, {29, 30, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(manual_steps::copyChoices(c.current, c.total), c.choices);
    }
}

// Previous is the current step less 1 and BeforePrevious less 2. A result below step 1 gives
// nullopt, as with step 2 - 2 = 0.
TEST(ManualSteps, CopyButtonsReachBackOneOrTwoSteps)
{
    using manual_steps::Copy;
    EXPECT_EQ(manual_steps::copySource(Copy::BeforePrevious, 2), std::nullopt);
    EXPECT_EQ(manual_steps::copySource(Copy::BeforePrevious, 5), 3);
    EXPECT_EQ(manual_steps::copySource(Copy::Previous, 1), std::nullopt);
    EXPECT_EQ(manual_steps::copySource(Copy::Previous, 2), 1);
    // When the total shrinks below the current step, the editor goes back to step 1, not to the
    // new last step.
    EXPECT_EQ(manual_steps::stepAfterTotal(9, 6), 1);
    EXPECT_EQ(manual_steps::stepAfterTotal(4, 6), 4);
}

TEST(ManualSteps, CopyAndSetAllFrames)
{
    const QByteArray copy = manual_steps::copyFrame(kModel, kBlock, 3, 5);
    // Bytes 6 to 9 stay empty. The source follows from byte 10 as address, 01 and step 3; then the
    // target, step 5, appears twice in the same form.
    EXPECT_EQ(copy.left(25), QByteArray::fromHex("FA 1E 61 B3 0B 04 00 00 00 00 03 07 0C 01 03 03 07 0C 01 05 03 07 0C 01 05"));
    EXPECT_EQ(copy.mid(25, 4), QByteArray(4, '\0'));
    EXPECT_EQ(byteAt(copy, 29), controller_protocol::checksum(copy, 29));
    const QByteArray full = manual_steps::setAllFrame(kModel, kBlock, 5, 255);
    // Here the address is back at bytes 7 to 9, and the step is on byte 12.
    EXPECT_EQ(full.left(13), QByteArray::fromHex("FA 1E 61 B3 0B 05 FF 03 07 0C 00 FF 05"));
}

// Byte 29 of the speed answer is a count: 0 enables no slider, 1 the first, 2 both.
TEST(FixtureEnabling, ControlsFollowWhatTheFixtureHas)
{
    EXPECT_EQ(fixture_enabling::speedSliders(answer(0x03, {{29, 0}})), (fixture_enabling::SpeedSliders{false, false}));
    EXPECT_EQ(fixture_enabling::speedSliders(answer(0x03, {{29, 1}})), (fixture_enabling::SpeedSliders{true, false}));
    EXPECT_EQ(fixture_enabling::speedSliders(answer(0x03, {{29, 2}})), (fixture_enabling::SpeedSliders{true, true}));

    // Bytes 40, 45 and 46 are flags for sliders 0, 5 and 6, and only the value 1 counts as set.
    // Bytes 47 and 48 are counts instead: 3 enables three custom channels from slider 7 on, and 1
    // enables one colour from slider 17 on.
    const auto other = fixture_enabling::otherSliders(answer(0x0A, {{40, 1}, {45, 1}, {46, 2}, {47, 3}, {48, 1}}));
    std::array<bool, 27> expected{};
    expected[0] = expected[5] = true;                // iris, prism rotation; 2 is not 1
    expected[7] = expected[8] = expected[9] = true;  // custom channels 1-3
    expected[17] = true;                             // chosen colour 1
    EXPECT_EQ(other, expected);

    EXPECT_EQ(fixture_enabling::manualChannels(answer(0x0B, {{14, 12}})), 12);
    // A count beyond the 32 channels a step can hold is cut to 32.
    EXPECT_EQ(fixture_enabling::manualChannels(answer(0x0B, {{14, 200}})), 32);
}

// In the motion list the entry index is not the byte sent. Entry 0 is the default, entry 1 is the
// custom figure with byte 255, and from entry 2 on figure n sits at entry n + 1.
TEST(FigureLists, EntriesAndTheFigureByte)
{
    const QStringList motion = figure_lists::motionEntries({{51, QStringLiteral("wave")}});
    ASSERT_EQ(motion.size(), 256);
    EXPECT_EQ(motion[0], QStringLiteral("动作默认"));
    EXPECT_EQ(motion[1], QStringLiteral("自定义"));
    EXPECT_EQ(motion[2], QStringLiteral("1(8字)"));
    EXPECT_EQ(motion[47], QStringLiteral("46(左右走动(小))"));
    EXPECT_EQ(motion[48], QStringLiteral("47"));
    // The name was given for figure 51, so it shows at entry 52. Figures without a name show the
    // bare number.
    EXPECT_EQ(motion[52], QStringLiteral("51(wave)"));
    EXPECT_EQ(motion[53], QStringLiteral("52"));
    for (int entry : {0, 1, 2, 4, 255}) {
        // Both directions must agree, or a stored figure would come back as its neighbour. Entry
        // 255 checks that the last figure is not confused with byte 255, the custom one.
        SCOPED_TRACE(entry);
        EXPECT_EQ(figure_lists::motionEntry(figure_lists::motionByte(entry)), entry);
    }
    EXPECT_EQ(figure_lists::motionByte(1), 255);
    EXPECT_EQ(figure_lists::motionByte(4), 3);

    // The gradient list has no shift: entry 61 is number 61. Nor is it the motion list moved
    // along, since 8字 goes from 1 to 11 but 左右走动(小) from 46 to 51.
    const QStringList gradient = figure_lists::gradientEntries({{61, QStringLiteral("wave")}});
    ASSERT_EQ(gradient.size(), 256);
    EXPECT_EQ(gradient[10], QStringLiteral("10(特定模式10)"));
    EXPECT_EQ(gradient[11], QStringLiteral("11(8字)"));
    EXPECT_EQ(gradient[51], QStringLiteral("51(左右走动(小))"));
    EXPECT_EQ(gradient[52], QStringLiteral("52"));
    EXPECT_EQ(gradient[61], QStringLiteral("61(wave)"));
}

}  // namespace
