#pragma once
#include "common/scheduler.h"
#include "vantor/link/transfer_link.h"
#include "vantor/transfer/transfer_kind.h"
#include "vantor/transfer/exchange_timers.h"
#include "vantor/transfer/progress_state.h"
#include "vantor/transfer/retry_timers.h"

#include <QByteArray>
#include <QObject>

#include <functional>

// The one controller exchange that runs at a time (a transfer, the connect-time reads, ...).
// Every exchange is built the same way on it:
//   - `take()` makes it the holder: whatever ran before is abandoned without a result;
//   - `request()` sends a request, resends it on each tick of its retry timer and restarts the
//     step clock; an answer that moves the job on stops the timer (`stop()`);
//   - no progress for 15 s on the step clock: the holder's `deadlinePassed()`;
//   - the user breaks off (ProgressState::cancelled) or `finish()`: timers stop, the holder
//     closes what it held, the job goes idle and the result is reported (not after a break-off).
class ExchangeSlot : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Completed, FileFormat, Failed, Cancelled };

    class Exchange {
    public:
        virtual ~Exchange() = default;
        // The job ends (or is abandoned, with Cancelled): close PC files, drop buffers. True when
        // the result counts as a success.
        virtual bool close(Outcome outcome) = 0;
        // No answer moved the job on before the deadline; timers are already stopped.
        virtual void deadlinePassed() = 0;
        // What the exchange is doing now; Idle when it holds the slot but has nothing under way.
        virtual TransferKind runningKind() const = 0;
    };

    static constexpr qint64 kDeadlineMs = RetryTimers::kDeadlineMs;

    ExchangeSlot(TransferLink& link, Scheduler& scheduler, ProgressState& progress, QObject* parent = nullptr);
    ~ExchangeSlot() override;

    TransferLink& link() { return link_; }
    Scheduler& scheduler() { return scheduler_; }
    ProgressState& progress() { return progress_; }
    bool idle() const { return runningKind() == TransferKind::Idle; }
    TransferKind runningKind() const { return holder_ ? holder_->runningKind() : TransferKind::Idle; }
    bool heldBy(const Exchange& exchange) const { return holder_ == &exchange; }

    void take(Exchange& exchange);
    // Sends now and on every tick of `timer` (at its interval in exchange_timers.h) until
    // stopped; the step clock restarts.
    void request(ExchangeTimer timer, const QByteArray& bytes, int delayAfterMs = 0);
    // The same with a request built afresh each time.
    void request(ExchangeTimer timer, std::function<void()> send);
    void stop(ExchangeTimer timer) { timers_.stop(int(timer)); }
    bool armed(ExchangeTimer timer) const { return timers_.isArmed(int(timer)); }
    void stopTimers() { timers_.stopAll(); }
    void markStep() { timers_.markStep(); }
    void finish(Outcome outcome);

private:
    TransferLink& link_;
    Scheduler& scheduler_;
    ProgressState& progress_;
    RetryTimers timers_;
    Exchange* holder_ = nullptr;
};
