#pragma once
#include "common/scheduler.h"

#include <functional>
#include <map>

// The retry timers of the exchange that runs and its step clock. Each armed timer resends its
// request until stopped; when one fires after the deadline without progress the family gives
// up; when one fires after the user cancelled, the job is finished instead.
class RetryTimers {
public:
    static constexpr qint64 kDeadlineMs = 15000;

    struct Hooks {
        std::function<bool()> cancelled;
        std::function<void()> finishJob;
        std::function<void()> deadlinePassed;
    };

    RetryTimers(Scheduler& scheduler, Hooks hooks) : scheduler_(scheduler), hooks_(std::move(hooks)) {}
    ~RetryTimers() { stopAll(); }
    RetryTimers(const RetryTimers&) = delete;
    RetryTimers& operator=(const RetryTimers&) = delete;

    void markStep() { stepClock_ = scheduler_.nowMs(); }
    // (Re)arms timer `timerNo`; `resend` runs on each tick before the deadline.
    void arm(int timerNo, int intervalMs, std::function<void()> resend);
    void stop(int timerNo);
    void stopAll();
    bool isArmed(int timerNo) const { return timers_.count(timerNo) != 0; }

private:
    void tick(int timerNo);

    Scheduler& scheduler_;
    Hooks hooks_;
    qint64 stepClock_ = 0;
    struct Armed {
        Scheduler::TimerId id;
        std::function<void()> resend;
    };
    std::map<int, Armed> timers_;
};
