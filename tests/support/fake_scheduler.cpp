/*
 * Keeps timers in a map and runs them one at a time on the caller's thread, only while advance
 * moves the clock.
 */
#include "fake_scheduler.h"

Scheduler::TimerId FakeScheduler::startRepeating(int periodMs, std::function<void()> callback)
{
    const TimerId id = nextId_++;
    // A period of 0 becomes 1; otherwise the timer would stay due and advance would never end.
    timers_[id] = Timer{now_ + periodMs, periodMs > 0 ? periodMs : 1, std::move(callback)};
    return id;
}

Scheduler::TimerId FakeScheduler::startSingleShot(int delayMs, std::function<void()> callback)
{
    const TimerId id = nextId_++;
    timers_[id] = Timer{now_ + delayMs, 0, std::move(callback)};
    return id;
}

void FakeScheduler::stop(TimerId id)
{
    timers_.erase(id);
}

void FakeScheduler::advance(qint64 ms)
{
    const qint64 end = now_ + ms;
    for (;;) {
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            // The strict comparison gives equal due times to the lower id, the timer started
            // first.
            if (it->second.due <= end && (next == timers_.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == timers_.end())
            break;
        now_ = next->second.due;
        const TimerId id = next->first;
        // Copied, and the timer moved on or erased, before the call, so a callback may stop itself
        // or start others.
        std::function<void()> callback = next->second.callback;
        if (next->second.period > 0)
            next->second.due += next->second.period;
        else
            timers_.erase(next);
        callback();
        (void)id;
    }
    now_ = end;
}
