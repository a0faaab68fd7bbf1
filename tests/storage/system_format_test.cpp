/*
 * Checks the one frame that a format request sends, byte for byte, and the waiting state that
 * follows. start() arms the wait, formatFinished() ends it and runs the callback, and abandon()
 * disarms it so that a later answer does nothing. A recording sender takes the place of the
 * connection.
 */
#include "recording_frame_sender.h"
#include "vantor/storage/system_format.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemFormat, SendsTheGuardedFormatCommandWithItsPause)
{
    RecordingFrameSender sender;
    SystemFormat format(sender, {0x12, 0x34, 0x56, 0x78});
    format.start(0xB5);

    ASSERT_EQ(sender.sent.size(), 1);
    // The model code is the fourth byte, and the four guard bytes sit at offsets 6 to 9.
    const QByteArray expected = QByteArray::fromHex("fa1464b5080012345678000000000000000000");
    QByteArray withSum = expected;
    char sum = 0;
    // The frame ends in the low eight bits of the byte sum: here 835, which leaves 0x43.
    for (char byte : expected)
        sum = static_cast<char>(sum + byte);
    withSum.append(sum);
    EXPECT_EQ(sender.sent[0].frame.toHex(), withSum.toHex());
    EXPECT_EQ(sender.sent[0].delayAfterMs, 100);
}

TEST(SystemFormat, DefaultGuardIsTheOneTheControllerChecks)
{
    RecordingFrameSender sender;
    SystemFormat format(sender, controller_protocol::kDefaultGuardValue);
    format.start(0xB3);
    ASSERT_EQ(sender.sent.size(), 1);
    EXPECT_EQ(sender.sent[0].frame.mid(6, 4), QByteArray::fromHex("4b564c47"));
}

TEST(SystemFormat, AnswerEndsTheWaitOnceAndOnlyWhenArmed)
{
    RecordingFrameSender sender;
    SystemFormat format(sender, controller_protocol::kDefaultGuardValue);
    int closed = 0;
    format.setOnFinished([&] { ++closed; });

    format.formatFinished();  // a stray answer before any request
    EXPECT_EQ(closed, 0);
    format.start(0xB3);
    EXPECT_TRUE(format.isWaiting());
    format.formatFinished();
    // The first answer disarmed the wait, so this one must not run the callback again.
    format.formatFinished();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(format.isFinished());
    EXPECT_FALSE(format.isWaiting());
}

TEST(SystemFormat, ClosedWaitIgnoresALateAnswer)
{
    RecordingFrameSender sender;
    SystemFormat format(sender, controller_protocol::kDefaultGuardValue);
    int closed = 0;
    format.setOnFinished([&] { ++closed; });
    format.start(0xB3);
    format.abandon();
    format.formatFinished();
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(sender.sent.size(), 1);  // nothing resent
}

}  // namespace
