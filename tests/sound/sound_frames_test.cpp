// The sound page's frames, checked against bytes laid out by hand.
#include "vantor/sound/box_number.h"
#include "vantor/sound/sound_frames.h"
#include "vantor/sound/sound_order.h"

#include "answer_frames.h"

#include <gtest/gtest.h>

#include <climits>

using answer_frames::sealed;

namespace {

// Checks the sound page's codecs in both directions: typed values go through a writer and must
// equal a frame spelled out byte by byte, and answer frames go through a parser and must yield
// typed values. In the 0x62 frames byte 5 is the action, 0 for a read and 1 for a write. Bytes far
// from the start are given to `sealed` as offset and value pairs.
constexpr std::uint8_t kModel = 0xB3;

TEST(SoundFrames, SliceListGoesOutAsFirstStartAndLengths)
{
    TimeLineRow master;
    master.count = 3;
    // Blocks hold start and end, and a length is their difference: 10, 30 and 300. The first
    // start, 5, fills bytes 10 and 11; 300 is 0x012C and goes out low byte first as 2C 01.
    master.blocks[0] = TimeBlock{5, 15};
    master.blocks[1] = TimeBlock{15, 45};
    master.blocks[2] = TimeBlock{45, 345};
    const sound_frames::Slices slices = sound_frames::slicesOf(master);
    EXPECT_EQ(sound_frames::slicesWrite(kModel, 9, slices),
              sealed({0xFA, 64, 0x62, kModel, 0x0D, 1, 0, 9, 0, 3, 5, 0, 10, 0, 30, 0, 0x2C, 0x01}, 64));
    EXPECT_EQ(sound_frames::parseSlices(sealed({0xFD, 64, 0x62, kModel, 0x0D, 0, 0, 9, 0, 3, 5, 0, 10, 0, 30, 0, 0x2C, 0x01}, 64)),
              slices);
    EXPECT_EQ(sound_frames::slicesRead(kModel, 4), sealed({0xFA, 64, 0x62, kModel, 0x0D, 0, 0, 4}, 64));
    // A count past 20 reads as 20 slices.
    EXPECT_EQ(sound_frames::parseSlices(sealed({0xFD, 64, 0x62, kModel, 0x0D, 0, 0, 9, 0, 40}, 64)).lengths.size(), 20u);
}

TEST(SoundFrames, ASetFlagBitMeansTheEditedEffect)
{
    sound_frames::SceneEffectFlags flags;
    for (auto& group : flags)
        group.fill(true);
    // Each slice takes four bytes from byte 10 on, with the groups as bits from the top: byte 10 +
    // 4 * (slice - 1) + (group - 1) / 8. Group 30 of slice 20 lands in 10 + 76 + 3 = 89 with mask
    // 0x80 >> 5 = 0x04.
    flags[0][0] = false;   // group 1, slice 1
    flags[8][1] = false;   // group 9, slice 2
    flags[29][19] = false; // group 30, slice 20
    const QByteArray frame = sound_frames::flagsWrite(kModel, 2, flags);
    EXPECT_EQ(frame, sealed({0xFA, 95, 0x62, kModel, 0x0E, 1, 0, 2, 0, 20}, 95, {{10, 0x80}, {15, 0x80}, {89, 0x04}}));
    EXPECT_EQ(sound_frames::parseFlags(frame), flags);
}

TEST(SoundFrames, SettingsPreviewCopyAndAmbientSelection)
{
    // Values past the limit are cut to it: 30000 goes out as 20000 (20 4E) and 101 as 100.
    EXPECT_EQ(sound_frames::settingsWrite(kModel, 3, {30000, 101, 7}),
              sealed({0xFA, 32, 0x62, kModel, 0x10, 1, 0, 3, 0, 0x20, 0x4E, 100, 0, 7}, 32));
    EXPECT_EQ(sound_frames::parseSettings(sealed({0xFD, 32, 0x62, kModel, 0x10, 0, 0, 3, 0, 0xE8, 0x03, 9, 0, 4}, 32)),
              (sound_frames::Settings{1000, 9, 4}));
    EXPECT_EQ(sound_frames::previewFrame(kModel, 10, true), sealed({0xFA, 32, 0x62, kModel, 0x10, 2, 0, 10}, 32));
    EXPECT_EQ(sound_frames::previewFrame(kModel, 10, false), sealed({0xFA, 32, 0x62, kModel, 0x10, 3, 0, 10}, 32));
    // Source 9, target 3 and target 3 once more each lead a five-byte place whose other four bytes
    // are 0xFF, the wildcard.
    EXPECT_EQ(sound_frames::copyProgramFrame(kModel, 9, 3),
              sealed({0xFA, 30, 0x62, kModel, 0x0B, 4, 0, 0, 0, 0, 9, 0xFF, 0xFF, 0xFF, 0xFF, 3, 0xFF, 0xFF, 0xFF, 0xFF, 3,
                      0xFF, 0xFF, 0xFF, 0xFF},
                     30));
    EXPECT_EQ(sound_frames::selectAmbientFrame(kModel, 9), sealed({0xFA, 10, 0x35, kModel, 9, 1}, 10));
}

TEST(SoundFrames, SourceListsLeaveOutTheChosenProgram)
{
    EXPECT_EQ(sound_frames::sourcePrograms(9), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10}));
    EXPECT_EQ(sound_frames::programName(9), QStringLiteral("喝彩"));
    EXPECT_EQ(sound_frames::programName(10), QStringLiteral("倒彩"));
    EXPECT_EQ(sound_frames::programName(3), QStringLiteral("3"));
}

TEST(SoundOrder, ASpeedGoesOutOnlyWithItsFade)
{
    sound_order::Order order;
    order.entries[0] = {true, {5, 0, 2}};
    order.entries[9] = {false, {30, 29, 28}};
    order.continuousMaster = true;
    order.lightingMode = 3;
    order.lightingSpeed = 4;  // dropped: not a fade
    order.continuous[0] = true;
    order.continuous[29] = true;
    order.colourMode = 2;
    order.colourSpeed = 5;
    order.blackoutMode = 2;
    order.blackoutSpeed = 3;
    const QByteArray frame = sound_order::writeFrame(kModel, 2, 4, order);
    // Entry 10 starts at 10 + 4 * 9 = 46 and keeps its values although it is off. Byte 50 joins
    // 0x80 for the master with mode 3 shifted by four, giving 0xB0; byte 61 joins mode 2 and speed
    // 3 as 0x23.
    EXPECT_EQ(frame, sealed({0xFA, 64, 0x62, kModel, 0x0C, 1, 1, 2, 4, 10, 1, 5, 0, 2}, 64,
                            {{46, 0}, {47, 30}, {48, 29}, {49, 28}, {50, 0xB0}, {51, 0x80}, {54, 0x04}, {55, 2}, {56, 5},
                             {61, 0x23}}));
    sound_order::Order back = order;
    back.lightingSpeed = 0;
    EXPECT_EQ(sound_order::parse(frame), back);
    EXPECT_EQ(sound_order::readFrame(kModel, 2, 4), sealed({0xFA, 64, 0x62, kModel, 0x0C, 0, 1, 2, 4, 10}, 64));
}

TEST(BoxNumber, ReadsLikeTheCLibrary)
{
    // Reading stops at the first character that is no digit, text without digits gives 0, and a
    // number past the int range gives INT_MAX.
    const std::vector<std::pair<QString, int>> cases = {
        {"30000", 30000}, {"  12ab", 12}, {"-5", -5}, {"+7", 7}, {"abc", 0}, {"", 0}, {"99999999999", INT_MAX},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(boxNumber(text), value) << text.toStdString();
}

}  // namespace
