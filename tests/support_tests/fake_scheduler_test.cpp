/*
 * Checks that advancing the fake clock fires due timers in time order, with the clock standing at
 * each timer's own moment.
 */
#include "fake_scheduler.h"

#include <gtest/gtest.h>

#include <vector>

TEST(FakeScheduler, FiresTimersInTimeOrderAndStopsThem)
{
    FakeScheduler clock;
    std::vector<qint64> fired;
    const auto repeating = clock.startRepeating(300, [&] { fired.push_back(clock.nowMs()); });
    clock.startSingleShot(450, [&] { fired.push_back(-clock.nowMs()); });
    clock.advance(1000);
    // The single shot records its time negated to stand apart: 450 falls between the repeating
    // timer's 300 and 600.
    EXPECT_EQ(fired, (std::vector<qint64>{300, -450, 600, 900}));
    clock.stop(repeating);
    clock.advance(1000);
    EXPECT_EQ(fired.size(), 4u);
    EXPECT_EQ(clock.nowMs(), 2000);
}

TEST(FakeScheduler, CallbackMayRestartItself)
{
    FakeScheduler clock;
    int count = 0;
    std::function<void()> again = [&] {
        // Runs at 100, 200 and 300 ms, all within one `advance()`.
        if (++count < 3)
            clock.startSingleShot(100, again);
    };
    clock.startSingleShot(100, again);
    clock.advance(1000);
    EXPECT_EQ(count, 3);
}
