// The strip's fields in the two frames it serves, its labels and its scroll range.
#include "vantor/strip/channel_strip.h"

#include <gtest/gtest.h>

#include <vector>

using namespace channel_strip;

namespace {

TEST(ChannelStripLabels, CodesNameTheirChannelTypeAndOthersLeaveTheLabel)
{
    // An empty optional means that the label stays as it was. That differs from 0 and 255, which
    // set the text 未知.
    struct Case {
        int code;
        std::optional<QString> label;
    };
    const std::vector<Case> cases{
        {1, QStringLiteral("X轴")},   {6, QStringLiteral("调光")},  {12, QStringLiteral("颜色盘")},
        {20, QStringLiteral("未定义通道")}, {22, QStringLiteral("备用2")}, {0, QStringLiteral("未知")},
        {255, QStringLiteral("未知")}, {23, std::nullopt},           {254, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typeLabel(c.code), c.label) << c.code;
}

// Builds a 70-byte sound frame: the usable count at byte 13, controlled bits from byte 16, and
// channel k's value, 100 + k, at byte 32 + k.
QByteArray soundStep(int usable)
{
    QByteArray frame(70, 0);
    frame[13] = char(usable);
    for (int k = 1; k <= 32; ++k)
        frame[32 + k] = char(100 + k);
    // Each byte covers eight channels with the highest bit first, so 0x80 is the first channel of
    // its byte and 0xC0 the first two.
    frame[16] = char(0x80);  // channel 1
    frame[17] = char(0xC0);  // channels 9 and 10
    return frame;
}

// Builds a 64-byte manual record, where the usable count is at byte 14 and channel k's value, k
// itself, at byte 21 + k.
QByteArray manualRecord(int usable)
{
    QByteArray frame(64, 0);
    frame[14] = char(usable);
    frame[16] = char(0xE8);  // time difference, not the strip's
    frame[17] = char(0x03);
    for (int k = 1; k <= 32; ++k)
        frame[21 + k] = char(k);
    return frame;
}

TEST(ChannelStripFrames, AnswersGiveTheUsableChannelsOnly)
{
    const auto sound = fromFrame(Mode::Sound, soundStep(10));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->usable, 10);
    EXPECT_EQ(sound->values[0], 101);
    EXPECT_EQ(sound->values[9], 110);
    // The frame holds 111 for channel 11, but only ten channels are usable, so it reads as 0.
    EXPECT_EQ(sound->values[10], 0);
    EXPECT_TRUE(sound->controlled[0]);
    EXPECT_FALSE(sound->controlled[1]);
    EXPECT_TRUE(sound->controlled[8]);
    EXPECT_TRUE(sound->controlled[9]);

    const auto effect = fromFrame(Mode::Effect, manualRecord(3));
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->usable, 3);
    EXPECT_EQ(effect->values[2], 3);
    EXPECT_EQ(effect->values[3], 0);
    // Bytes 16 and 17 are not zero in this record, so an all-false array shows that they were not
    // taken for controlled bits.
    EXPECT_EQ(effect->controlled, (std::array<bool, 32>{}));

    // A count of 40 is capped at the 32 channels that exist.
    EXPECT_EQ(fromFrame(Mode::Sound, soundStep(40))->usable, 32);
    // One byte less than 70 or 64 gives no result.
    EXPECT_FALSE(fromFrame(Mode::Sound, QByteArray(69, 0)));
    EXPECT_FALSE(fromFrame(Mode::Effect, QByteArray(63, 0)));
}

TEST(ChannelStripFrames, CollectingWritesTheUsableChannelsAndClearsTheRest)
{
    Channels channels;
    channels.usable = 9;
    channels.values.fill(7);
    channels.controlled.fill(true);

    QByteArray sound = soundStep(32);
    intoFrame(Mode::Sound, channels, sound);
    EXPECT_EQ(std::uint8_t(sound[33]), 7);
    EXPECT_EQ(std::uint8_t(sound[41]), 7);
    EXPECT_EQ(std::uint8_t(sound[42]), 0);  // channel 10
    // Nine controlled channels fill the first byte and the top bit of the second; the other
    // channels' bits are cleared, although the array has them set.
    EXPECT_EQ(std::uint8_t(sound[16]), 0xFF);
    EXPECT_EQ(std::uint8_t(sound[17]), 0x80);
    EXPECT_EQ(std::uint8_t(sound[18]), 0);

    QByteArray effect = manualRecord(32);
    intoFrame(Mode::Effect, channels, effect);
    EXPECT_EQ(std::uint8_t(effect[22]), 7);
    EXPECT_EQ(std::uint8_t(effect[30]), 7);
    EXPECT_EQ(std::uint8_t(effect[31]), 0);
    // The manual record keeps its own fields where the sound frame has controlled bits.
    EXPECT_EQ(std::uint8_t(effect[16]), 0xE8);
    EXPECT_EQ(std::uint8_t(effect[17]), 0x03);

    // A frame too short for its mode is left unchanged.
    QByteArray shortFrame(40, 1);
    intoFrame(Mode::Sound, channels, shortFrame);
    EXPECT_EQ(shortFrame, QByteArray(40, 1));
}

TEST(ChannelStripScroll, EachModeHasItsRange)
{
    // Positions past the end fall back to the mode's last one: 14, 19 or 6.
    EXPECT_EQ(clampPosition(Mode::Sound, 20), 14);
    EXPECT_EQ(clampPosition(Mode::Effect, 20), 19);
    EXPECT_EQ(clampPosition(Mode::Effect, -2), 0);
    EXPECT_EQ(clampPosition(Mode::ChannelTest, 7), 6);
    EXPECT_EQ(positionPixels(Mode::ChannelTest), 81);
}

}  // namespace
