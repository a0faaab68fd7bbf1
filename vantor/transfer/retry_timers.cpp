/*
 * Runs numbered resends on repeating scheduler timers. They share one step clock, so markStep()
 * postpones the deadline for all of them. A tick tests cancellation first, then the deadline, and
 * only then resends.
 */
#include "vantor/transfer/retry_timers.h"

void RetryTimers::arm(int timerNo, int intervalMs, std::function<void()> resend)
{
    // Without this the old scheduler timer would run on with its id overwritten.
    stop(timerNo);
    const Scheduler::TimerId id = scheduler_.startRepeating(intervalMs, [this, timerNo] { tick(timerNo); });
    timers_[timerNo] = Armed{id, std::move(resend)};
}

void RetryTimers::stop(int timerNo)
{
    auto it = timers_.find(timerNo);
    if (it == timers_.end())
        return;
    scheduler_.stop(it->second.id);
    timers_.erase(it);
}

void RetryTimers::stopAll()
{
    for (auto& [timerNo, armed] : timers_)
        scheduler_.stop(armed.id);
    timers_.clear();
}

void RetryTimers::tick(int timerNo)
{
    if (hooks_.cancelled && hooks_.cancelled()) {
        hooks_.finishJob();
        return;
    }
    if (scheduler_.nowMs() - stepClock_ > kDeadlineMs) {
        // Stopped before the hook runs, so timers the hook arms survive.
        stopAll();
        hooks_.deadlinePassed();
        return;
    }
    auto it = timers_.find(timerNo);
    if (it == timers_.end())
        return;
    // The resend may re-arm this very timer; keep the callback alive while it runs.
    std::function<void()> resend = it->second.resend;
    resend();
}
