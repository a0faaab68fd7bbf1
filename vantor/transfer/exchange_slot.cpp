/*
 * Lends one set of retry timers to one holder at a time: take() swaps holders, request() sends and
 * resends, and finish(), reached from a caller, the cancelled signal or the timers' cancel
 * callback, closes the holder before reporting.
 */
#include "vantor/transfer/exchange_slot.h"

ExchangeSlot::ExchangeSlot(TransferLink& link, Scheduler& scheduler, ProgressState& progress, QObject* parent)
    : QObject(parent),
      link_(link),
      scheduler_(scheduler),
      progress_(progress),
      timers_(scheduler, {[this] { return progress_.isCancelled(); }, [this] { finish(Outcome::Cancelled); },
                          [this] {
                              if (holder_)
                                  holder_->deadlinePassed();
                          }})
{
    // Breaking off stops at once rather than at the next answer or tick.
    connect(&progress_, &ProgressState::cancelled, this, [this] {
        if (!idle())
            finish(Outcome::Cancelled);
    });
}

ExchangeSlot::~ExchangeSlot()
{
    timers_.stopAll();
}

void ExchangeSlot::take(Exchange& exchange)
{
    // The old holder's timers go first, so none of its requests is resent on behalf of the new
    // one.
    timers_.stopAll();
    if (holder_)
        holder_->close(Outcome::Cancelled);
    holder_ = &exchange;
}

void ExchangeSlot::request(ExchangeTimer timer, const QByteArray& bytes, int delayAfterMs)
{
    request(timer, [this, bytes, delayAfterMs] { link_.send(bytes, delayAfterMs); });
}

void ExchangeSlot::request(ExchangeTimer timer, std::function<void()> send)
{
    // The first send must run before the function is moved into the timer, since a moved-from
    // std::function cannot be relied on.
    send();
    timers_.arm(int(timer), retryIntervalMs(timer), std::move(send));
    timers_.markStep();
}

void ExchangeSlot::finish(Outcome outcome)
{
    timers_.stopAll();
    const bool success = holder_ ? holder_->close(outcome) : outcome == Outcome::Completed;
    // After the user broke off, the dialog is gone and wants no result.
    if (outcome != Outcome::Cancelled)
        progress_.reportResult(success);
}
