// The slot resends every request at the interval its timer has in the one timer table.
#include "fake_scheduler.h"
#include "recording_transfer_link.h"
#include "vantor/transfer/exchange_slot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TimerRow {
    const char* name;
    ExchangeTimer timer;
    int number;
    int retryMs;
};

// Every row of the table, so a timer an area adds is covered without touching this test.
const std::vector<TimerRow> kRows = {
#define VANTOR_TEST_TIMER_ROW(name, number, retryMs) {#name, ExchangeTimer::name, number, retryMs},
    VANTOR_EXCHANGE_TIMERS(VANTOR_TEST_TIMER_ROW)
#undef VANTOR_TEST_TIMER_ROW
};

TEST(ExchangeSlotTest, EachTimerResendsAtItsOwnInterval)
{
    for (const TimerRow& row : kRows) {
        SCOPED_TRACE(row.name);
        RecordingTransferLink link;
        FakeScheduler scheduler;
        ProgressState progress;
        ExchangeSlot slot(link, scheduler, progress);
        slot.request(row.timer, QByteArray("\xFA\x05", 2));
        EXPECT_EQ(int(row.timer), row.number);
        EXPECT_EQ(link.sender.sent.size(), 1u);
        scheduler.advance(row.retryMs - 1);
        EXPECT_EQ(link.sender.sent.size(), 1u);
        scheduler.advance(1);
        EXPECT_EQ(link.sender.sent.size(), 2u);
        scheduler.advance(row.retryMs);
        EXPECT_EQ(link.sender.sent.size(), 3u);
        slot.stop(row.timer);
        scheduler.advance(row.retryMs);
        EXPECT_EQ(link.sender.sent.size(), 3u);
    }
}

}  // namespace
