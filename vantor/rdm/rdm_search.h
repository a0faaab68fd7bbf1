#pragma once
#include "vantor/model/data_model.h"
#include "vantor/rdm/rdm_parameters.h"
#include "vantor/transfer/exchange_slot.h"

#include <QObject>

#include <map>

class ModelFeed;
class ReceiveDispatcher;

// The search for the fixtures on the controller's DMX line, behind the progress dialog: the
// count, then per index its UID, model text and device information, one request at a time with
// a retry. What it finds goes into the model as it comes; a failed or broken-off search leaves
// the fixtures found so far. It also keeps the table current when a start address is written.
class RdmSearch : public QObject, public ExchangeSlot::Exchange {
    Q_OBJECT
public:
    enum class Step { Idle, Count, Uid, Model, Information };

    RdmSearch(ExchangeSlot& slot, ModelFeed& feed, ReceiveDispatcher& dispatcher, QObject* parent = nullptr);

    // Returns true when the progress dialog was not up yet: the caller shows it.
    bool start();
    Step step() const { return step_; }
    int index() const { return index_; }
    // The count the controller reported, before it was capped at kMostDevices (-1: none yet).
    int reportedCount() const { return reportedCount_; }

    // The controller confirmed a start address written to a fixture: its record follows.
    void startAddressWritten(const RdmUid& uid, int address);

    // ExchangeSlot::Exchange
    bool close(ExchangeSlot::Outcome outcome) override;
    void deadlinePassed() override;
    TransferKind runningKind() const override;

private:
    bool running() const;
    void countAnswered(const QByteArray& frame);
    void replyAnswered(const QByteArray& frame);
    void askUid();
    void askModel();
    void askInformation();
    // The index is done (or skipped): on to the next, or the end.
    void nextIndex();
    void publish();

    ExchangeSlot& slot_;
    ModelFeed& feed_;
    Step step_ = Step::Idle;
    int count_ = 0;
    int reportedCount_ = -1;
    int index_ = 0;
    int currentKey_ = 0;
    std::map<int, RdmDeviceRecord> devices_;
};
