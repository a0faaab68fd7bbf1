#pragma once
#include <QtGlobal>

#include <functional>

// Protocol time (retry intervals, deadlines, scan ticks) comes from here, so state machines can
// be driven by a fake clock in tests and by QTimer in the program.
class Scheduler {
public:
    using TimerId = int;
    virtual ~Scheduler() = default;

    // Monotonic milliseconds.
    virtual qint64 nowMs() const = 0;
    // Calls `callback` every `periodMs` until stopped. Returns a non-zero id.
    virtual TimerId startRepeating(int periodMs, std::function<void()> callback) = 0;
    // Calls `callback` once after `delayMs`. Returns a non-zero id (stoppable until it fires).
    virtual TimerId startSingleShot(int delayMs, std::function<void()> callback) = 0;
    // Stopping an unknown or finished id does nothing.
    virtual void stop(TimerId id) = 0;
};

// QTimer-backed scheduler for the program; timers run on the thread that owns `this`.
class QtScheduler : public Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;
    qint64 nowMs() const override;
    TimerId startRepeating(int periodMs, std::function<void()> callback) override;
    TimerId startSingleShot(int delayMs, std::function<void()> callback) override;
    void stop(TimerId id) override;

private:
    struct Impl;
    Impl* impl_;
};
