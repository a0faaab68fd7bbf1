#pragma once
#include "vantor/transfer/exchange_slot.h"
#include "vantor/transfer/transfer_job.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <cstdint>
#include <memory>

// What the file and configuration transfers share: the rate switch before the first step, the
// job record, the PC file and the ways a transfer ends. Each transfer keeps its own copy; the
// one holding the slot is the one that runs.
//
// Backups write through QSaveFile: a file appears (or replaces the old one) only when it arrived
// complete; a failed or cancelled backup leaves the old file as it was.
class TransferExchange : public ExchangeSlot::Exchange {
public:
    using Outcome = ExchangeSlot::Outcome;

    explicit TransferExchange(ExchangeSlot& slot);
    ~TransferExchange() override;
    TransferExchange(const TransferExchange&) = delete;
    TransferExchange& operator=(const TransferExchange&) = delete;

    const TransferJob& job() const { return job_; }

    // The controller agreed the transfer rate: the waiting transfer takes its first step.
    void rateAgreed();

    // ExchangeSlot::Exchange
    bool close(Outcome outcome) override;
    void deadlinePassed() override;
    TransferKind runningKind() const override { return job_.kind; }

protected:
    virtual void startAfterRate() = 0;

    // Takes the slot with a fresh job; whatever ran is abandoned.
    void takeSlot();
    // Asks for the transfer rate (retried on `rateTimer`) and puts up the progress.
    void beginTransfer(ExchangeTimer rateTimer);
    void finishJob(Outcome outcome = Outcome::Completed) { slot_.finish(outcome); }
    void endWithRateSwitch(Outcome outcome);
    void failFileFormat();
    bool cancelledNow() const { return progress_.isCancelled(); }
    // Answers move only a job of this exchange's own, never one another exchange holds.
    bool runsJob() const { return !job_.idle() && slot_.heldBy(*this); }

    bool openOutput(const QString& path);
    bool openInput(const QString& path);
    bool commitOutput();
    void discardOutput();

    ExchangeSlot& slot_;
    TransferLink& link_;
    ProgressState& progress_;
    TransferJob job_;
    std::uint8_t modelCode_ = 0;
    std::unique_ptr<QSaveFile> output_;
    std::unique_ptr<QFile> input_;
    QByteArray transmitPacket_;

private:
    bool awaitingRate_ = false;
};
