#pragma once
#include "common/scheduler.h"
#include "vantor/link/link_session.h"
#include "vantor/link/stand_in_switch.h"
#include "vantor/transfer/connect_time_reads.h"
#include "vantor/model/data_model.h"
#include "vantor/model/model_feed.h"
#include "vantor/model/table_writes.h"
#include "vantor/transfer/exchange_slot.h"
#include "vantor/transfer/progress_state.h"
#include "vantor/transfer/transfer_engine.h"
#include "vantor/rdm/rdm_search.h"

#include "vantor/page/page_context.h"

#include <QObject>

#include <memory>

// The controller-facing objects of one program run, created before the main window so that
// the pages can be built on them: the link session, the configuration model with its feed and
// table writes, the one progress state, the exchange slot and the exchanges on it (transfers,
// connect-time reads).
class ControllerServices : public QObject {
    Q_OBJECT
public:
    // Production: timers from QTimer; `options` come from the settings ("GuardValue",
    // "SettleEveryBurst").
    explicit ControllerServices(const LinkSession::Options& options, QObject* parent = nullptr);
    // Tests and benches: their own clock, link options and transport (nullptr: the serial port).
    ControllerServices(Scheduler& scheduler, const LinkSession::Options& options, QObject* parent = nullptr,
                       std::unique_ptr<LinkTransport> transport = nullptr);
    ~ControllerServices() override;

    Scheduler& scheduler() { return *scheduler_; }
    LinkSession& link() { return *link_; }
    // Where a stand-in controller takes the place of the port (模拟模式).
    StandInSwitch& standIns() { return *standIns_; }
    const CDataModel& model() const { return model_; }
    ModelFeed& feed() { return *feed_; }
    TableWrites& tableWrites() { return *writes_; }
    ProgressState& progress() { return progress_; }
    ExchangeSlot& exchange() { return *exchange_; }
    TransferEngine& transfer() { return *engine_; }
    ConnectTimeReads& reads() { return *reads_; }
    RdmSearch& rdm() { return *rdm_; }
    std::uint8_t modelCode() const { return link_->modelCode(); }
    // What the pages are built on, over these objects.
    PageContext pageContext(UserPrompts& prompts, UsbStorageService* usb = nullptr);

private:
    void build(const LinkSession::Options& options, std::unique_ptr<LinkTransport> transport);

    std::unique_ptr<Scheduler> ownedScheduler_;
    Scheduler* scheduler_;
    StandInSwitch* standIns_ = nullptr;  // the session's transport
    std::unique_ptr<LinkSession> link_;
    CDataModel model_;
    std::unique_ptr<ModelFeed> feed_;
    std::unique_ptr<TableWrites> writes_;
    ProgressState progress_;
    std::unique_ptr<ExchangeSlot> exchange_;
    std::unique_ptr<TransferEngine> engine_;
    std::unique_ptr<ConnectTimeReads> reads_;
    std::unique_ptr<RdmSearch> rdm_;
};
