/*
 * Checks when queued frames and port operations leave the queue and in which order. Time is passed
 * in as a number, so no test sleeps. Drain plays the part of the writing thread: it takes what is
 * due and reports back the pause after a frame or the release after a close. The tests cover those
 * pauses, the replacement of waiting frames by key, the operations that stop such replacement, and
 * the shortened queue at the end of the program. The last test checks how long bytes occupy the
 * line.
 */
#include "vantor/link/transmit_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = TransmitQueue::Kind;

// Drains the queue like the link thread: writes what is due, holding after each frame for
// its delay, and records when each item ran. Time moves in 1 ms steps.
struct Drain {
    struct Ran {
        qint64 atMs;
        Kind kind;
        QByteArray bytes;
    };
    std::vector<Ran> ran;

    void run(TransmitQueue& queue, qint64 fromMs, qint64 untilMs)
    {
        // Both ends are included, so run(queue, 0, 0) handles exactly one instant.
        for (qint64 now = fromMs; now <= untilMs; ++now) {
            // Loops within the same millisecond, because a frame with no pause, or an operation
            // that needs no waiting, lets the next item go at once.
            while (auto item = queue.takeDue(now)) {
                ran.push_back(Ran{now, item->kind, item->bytes});
                // The pause is counted from the moment the frame was taken. Without this call the
                // following frame would be due immediately.
                if (item->kind == Kind::Frame)
                    queue.holdFor(now, item->delayAfterMs);
                else if (item->kind == Kind::Close)
                    queue.releaseHold(now);
            }
        }
    }
};

TEST(TransmitQueue, NextFrameLeavesNoEarlierThanThePreviousDelay)
{
    TransmitQueue queue;
    queue.push(TransmitQueue::frame("a", 100));
    queue.push(TransmitQueue::frame("b", 50));
    queue.push(TransmitQueue::frame("c", 0));
    queue.push(TransmitQueue::frame("d", 150));
    Drain drain;
    drain.run(queue, 0, 1000);
    ASSERT_EQ(drain.ran.size(), 4u);
    // "a" holds the line until 100, "b" from there until 150, and "c" and "d" both leave at 150.
    // The delay given with a frame counts after that frame, not before it.
    EXPECT_EQ(drain.ran[0].atMs, 0);
    EXPECT_EQ(drain.ran[1].atMs, 100);
    EXPECT_EQ(drain.ran[2].atMs, 150);
    EXPECT_EQ(drain.ran[3].atMs, 150);  // "c" asked for no pause
}

TEST(TransmitQueue, WaitingFrameWithSameKeyIsReplacedInPlace)
{
    TransmitQueue queue;
    queue.push(TransmitQueue::frame("first", 100));  // leaves at once, holds 100 ms
    Drain drain;
    drain.run(queue, 0, 0);
    queue.push(TransmitQueue::frame("slider=1", 100, "speed"));
    queue.push(TransmitQueue::frame("other", 100, "colour"));
    queue.push(TransmitQueue::frame("slider=2", 100, "speed"));
    queue.push(TransmitQueue::frame("slider=3", 100, "speed"));
    queue.push(TransmitQueue::frame("plain", 100));
    queue.push(TransmitQueue::frame("plain", 100));
    // The three "speed" frames share one place, followed by "other" and two "plain" frames.
    // "first" has already been taken and no longer counts.
    EXPECT_EQ(queue.size(), 4);
    drain.run(queue, 1, 1000);
    std::vector<QByteArray> order;
    for (const auto& r : drain.ran)
        order.push_back(r.bytes);
    // "slider=3" leaves ahead of "other" because it inherited the place of "slider=1" instead of
    // joining at the end.
    EXPECT_EQ(order, (std::vector<QByteArray>{"first", "slider=3", "other", "plain", "plain"}));
}

TEST(TransmitQueue, FramesWithoutKeyAreNeverMerged)
{
    TransmitQueue queue;
    queue.push(TransmitQueue::frame("x", 10));
    queue.push(TransmitQueue::frame("x", 10));
    EXPECT_EQ(queue.size(), 2);
}

TEST(TransmitQueue, NoSupersedingAcrossCloseOpenOrRateChange)
{
    // Replacing "old" in place would send the new content before the port or rate change that was
    // queued ahead of it, so both frames must stay.
    for (TransmitQueue::Item barrier :
         {TransmitQueue::close(), TransmitQueue::open("COM3", 9600), TransmitQueue::setBaudRate(57600)}) {
        TransmitQueue queue;
        queue.push(TransmitQueue::frame("old", 100, "k"));
        queue.push(barrier);
        queue.push(TransmitQueue::frame("new", 100, "k"));
        EXPECT_EQ(queue.size(), 3) << int(barrier.kind);
    }
    // Clearing the input does not change where or how a frame is sent, so "new" may still take the
    // place of "old" in front of it.
    TransmitQueue queue;
    queue.push(TransmitQueue::frame("old", 100, "k"));
    queue.push(TransmitQueue::clearInput());
    queue.push(TransmitQueue::frame("new", 100, "k"));
    EXPECT_EQ(queue.size(), 2);
}

TEST(TransmitQueue, CloseAndRateChangeWaitForTheHoldButOpenAndClearDoNot)
{
    TransmitQueue queue;
    queue.push(TransmitQueue::frame("farewell", 100));
    queue.push(TransmitQueue::clearInput());
    queue.push(TransmitQueue::setBaudRate(57600));
    queue.push(TransmitQueue::close());
    queue.push(TransmitQueue::open("COM4", 9600));
    queue.push(TransmitQueue::frame("request", 0));
    Drain drain;
    drain.run(queue, 0, 500);
    // The farewell leaves at 0 and holds until 100. Clearing the input runs at 0 all the same,
    // while the rate change waits until 100, and the close, open and request follow in that same
    // millisecond.
    ASSERT_EQ(drain.ran.size(), 6u);
    EXPECT_EQ(drain.ran[1].kind, Kind::ClearInput);
    EXPECT_EQ(drain.ran[1].atMs, 0);
    EXPECT_EQ(drain.ran[2].kind, Kind::SetBaudRate);
    EXPECT_EQ(drain.ran[2].atMs, 100);
    EXPECT_EQ(drain.ran[3].kind, Kind::Close);
    EXPECT_EQ(drain.ran[3].atMs, 100);
    EXPECT_EQ(drain.ran[4].kind, Kind::Open);
    EXPECT_EQ(drain.ran[5].atMs, 100);  // a close lets go of the hold
}

// The end of the program out of time: the farewell (the last frame) and the port operations
// stay in order, the frames queued before the farewell go.
TEST(TransmitQueue, CutShortKeepsTheLastFrameAndEveryPortOperation)
{
    TransmitQueue queue;
    queue.push(TransmitQueue::frame("read 1", 150));
    queue.push(TransmitQueue::clearInput());
    queue.push(TransmitQueue::frame("read 2", 150, "k"));
    queue.push(TransmitQueue::setBaudRate(57600));
    queue.push(TransmitQueue::frame("farewell", 100));
    queue.push(TransmitQueue::close());
    queue.dropAllButTheLastFrame();
    Drain drain;
    drain.run(queue, 0, 500);
    ASSERT_EQ(drain.ran.size(), 4u);
    EXPECT_EQ(drain.ran[0].kind, Kind::ClearInput);
    EXPECT_EQ(drain.ran[1].kind, Kind::SetBaudRate);
    EXPECT_EQ(drain.ran[2].bytes, QByteArray("farewell"));
    // With "read 1" gone its 150 ms pause never starts, so the farewell leaves at once. Its own
    // pause still keeps the close back until 100.
    EXPECT_EQ(drain.ran[2].atMs, 0);
    EXPECT_EQ(drain.ran[3].kind, Kind::Close);
    EXPECT_EQ(drain.ran[3].atMs, 100);

    // With no frame in the queue there is nothing to drop, and the close stays.
    TransmitQueue noFrames;
    noFrames.push(TransmitQueue::close());
    noFrames.dropAllButTheLastFrame();
    EXPECT_EQ(noFrames.size(), 1);
}

TEST(TransmitQueue, MsUntilDueReportsTheRemainingHold)
{
    TransmitQueue queue;
    // The hold runs until 1150 and can be set while the queue is empty.
    queue.holdFor(1000, 150);
    EXPECT_EQ(queue.msUntilDue(1000), 0);  // empty: nothing to wait for
    queue.push(TransmitQueue::frame("a", 0));
    EXPECT_EQ(queue.msUntilDue(1000), 150);
    EXPECT_EQ(queue.msUntilDue(1149), 1);
    // The end of the hold belongs to the due time: 1149 is still too early, 1150 is not.
    EXPECT_FALSE(queue.takeDue(1149).has_value());
    EXPECT_TRUE(queue.takeDue(1150).has_value());
}

TEST(LineTime, TenBitsPerByteRoundedUp)
{
    // 10 bytes are 100 bits, and 100 * 1000 / 9600 gives 10.4, rounded up to 11. An exact result
    // such as 48 * 10 * 1000 / 4800 = 100 is not raised further.
    EXPECT_EQ(lineTimeMs(10, 9600), 11);   // 10.4 ms
    EXPECT_EQ(lineTimeMs(48, 4800), 100);
    EXPECT_EQ(lineTimeMs(527, 57600), 92);  // 91.5 ms
    // A rate of 0 gives 0 ms instead of a division by zero.
    EXPECT_EQ(lineTimeMs(20, 0), 0);
    EXPECT_EQ(lineTimeMs(0, 9600), 0);
}

}  // namespace
