/*
 * Carries a transfer from taking the slot, through the wait for the rate, to its end. A derived
 * exchange takes the slot, fills the job, opens its PC file and calls `beginTransfer`; the rate
 * answer then leads to `startAfterRate`. Endings go through the slot's finish step, and `close`
 * settles the file and clears the job.
 */
#include "vantor/transfer/transfer_exchange.h"

#include "vantor/transfer/transfer_start.h"

#include <QDir>

TransferStartOutcome ensureFolder(const QString& folder)
{
    if (QDir(folder).exists() || QDir().mkpath(folder))
        return {TransferStart::Started, {}};
    return {TransferStart::FolderNotCreated, folder};
}

TransferExchange::TransferExchange(ExchangeSlot& slot)
    : slot_(slot),
      link_(slot.link()),
      progress_(slot.progress())
{
}

TransferExchange::~TransferExchange()
{
    discardOutput();
}

void TransferExchange::takeSlot()
{
    slot_.take(*this);
    // A whole new record, because `reset()` leaves `packageMode`, `wholeKind`, `libraryNames` and
    // `doneIndexes` as they were.
    job_ = TransferJob{};
}

// `job_.kind` must be set before this call, since the progress takes its operation code from it.
void TransferExchange::beginTransfer(ExchangeTimer rateTimer)
{
    modelCode_ = link_.modelCode();
    slot_.request(rateTimer, [this] { link_.requestRateSwitch(RateSwitchPurpose::TransferWaiting); });
    awaitingRate_ = true;
    progress_.setOperation(operationCode(job_.kind));
    progress_.begin();
}

void TransferExchange::rateAgreed()
{
    // A second answer (or one left over from the end of the last transfer) must not restart
    // a transfer that is already under way.
    if (!runsJob() || !awaitingRate_)
        return;
    // Cleared before the first step, so a repeated answer is stopped by the check above.
    awaitingRate_ = false;
    if (cancelledNow()) {
        finishJob(Outcome::Cancelled);
        return;
    }
    startAfterRate();
}

bool TransferExchange::openOutput(const QString& path)
{
    output_ = std::make_unique<QSaveFile>(path);
    if (path.isEmpty() || !output_->open(QIODevice::WriteOnly)) {
        // Dropped on failure, so a non-null `output_` means an open file.
        output_.reset();
        return false;
    }
    return true;
}

bool TransferExchange::openInput(const QString& path)
{
    input_ = std::make_unique<QFile>(path);
    if (path.isEmpty() || !input_->open(QIODevice::ReadOnly)) {
        input_.reset();
        return false;
    }
    return true;
}

bool TransferExchange::commitOutput()
{
    // A transfer without an output file, such as a load, has nothing to commit and counts as
    // successful.
    if (!output_)
        return true;
    const bool ok = output_->commit();
    output_.reset();
    return ok;
}

void TransferExchange::discardOutput()
{
    if (!output_)
        return;
    output_->cancelWriting();
    output_->commit();  // with writing cancelled this only drops the temporary file
    output_.reset();
}

bool TransferExchange::close(Outcome outcome)
{
    // Stays false for every outcome but `Completed`, and also when the commit fails, so a full
    // disk is not reported as success.
    bool success = false;
    if (outcome == Outcome::Completed)
        success = commitOutput();
    else
        discardOutput();
    input_.reset();
    transmitPacket_.clear();
    awaitingRate_ = false;
    // An idle job makes `runsJob()` false, which shuts out late answers.
    job_.reset();
    return success;
}

void TransferExchange::endWithRateSwitch(Outcome outcome)
{
    link_.requestRateSwitch(RateSwitchPurpose::Nothing);
    finishJob(outcome);
}

void TransferExchange::failFileFormat()
{
    // Set before finishing, while the progress still belongs to this transfer.
    progress_.setFileFormatError();
    finishJob(Outcome::FileFormat);
}

void TransferExchange::deadlinePassed()
{
    link_.requestRateSwitch(RateSwitchPurpose::Nothing);
    // A late answer must not wake a transfer that has already been given up.
    finishJob(Outcome::Failed);
}
