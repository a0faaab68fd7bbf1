#pragma once
#include "common/scheduler.h"

#include <map>

// Deterministic clock for state-machine tests: time moves only through advance().
class FakeScheduler : public Scheduler {
public:
    qint64 nowMs() const override { return now_; }
    TimerId startRepeating(int periodMs, std::function<void()> callback) override;
    TimerId startSingleShot(int delayMs, std::function<void()> callback) override;
    void stop(TimerId id) override;

    // Runs every timer that falls due, in time order, up to now + ms.
    void advance(qint64 ms);
    bool isRunning(TimerId id) const { return timers_.count(id) != 0; }
    int runningCount() const { return static_cast<int>(timers_.size()); }

private:
    struct Timer {
        qint64 due;
        int period;  // 0 for single shot
        std::function<void()> callback;
    };
    std::map<TimerId, Timer> timers_;
    qint64 now_ = 0;
    TimerId nextId_ = 1;
};
