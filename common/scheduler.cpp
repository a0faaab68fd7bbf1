/*
 * Runs callbacks from QTimer objects that a map owns under increasing ids, starting at 1. A
 * repeating timer stays in the map until stop() or destruction, while a single-shot one takes
 * itself out just before its callback. Callbacks therefore need a running Qt event loop.
 */
#include "common/scheduler.h"

#include <QElapsedTimer>
#include <QTimer>

#include <map>
#include <memory>

struct QtScheduler::Impl {
    QElapsedTimer clock;
    std::map<TimerId, std::unique_ptr<QTimer>> timers;
    TimerId nextId = 1;
};

QtScheduler::QtScheduler() : impl_(new Impl)
{
    impl_->clock.start();
}

// Deleting the map's timers disconnects them, so no pending single-shot can reach this object
// through its captured pointer.
QtScheduler::~QtScheduler()
{
    delete impl_;
}

qint64 QtScheduler::nowMs() const
{
    return impl_->clock.elapsed();
}

Scheduler::TimerId QtScheduler::startRepeating(int periodMs, std::function<void()> callback)
{
    const TimerId id = impl_->nextId++;
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(periodMs);
    QObject::connect(timer.get(), &QTimer::timeout, [cb = std::move(callback)] { cb(); });
    timer->start();
    impl_->timers[id] = std::move(timer);
    return id;
}

Scheduler::TimerId QtScheduler::startSingleShot(int delayMs, std::function<void()> callback)
{
    const TimerId id = impl_->nextId++;
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setInterval(delayMs);
    QObject::connect(timer.get(), &QTimer::timeout, [this, id, cb = std::move(callback)] {
        // Forget the timer before calling back: the callback may start a new one.
        auto it = impl_->timers.find(id);
        std::unique_ptr<QTimer> finished;
        if (it != impl_->timers.end()) {
            finished = std::move(it->second);
            impl_->timers.erase(it);
            // The timer is still emitting and owns the running lambda, cb included, so its
            // deletion has to wait for the event loop.
            finished.release()->deleteLater();
        }
        cb();
    });
    timer->start();
    impl_->timers[id] = std::move(timer);
    return id;
}

void QtScheduler::stop(TimerId id)
{
    auto it = impl_->timers.find(id);
    if (it == impl_->timers.end())
        return;
    // A callback may stop its own timer, so here too the object is halted at once but deleted
    // later.
    it->second->stop();
    it->second.release()->deleteLater();
    impl_->timers.erase(it);
}
