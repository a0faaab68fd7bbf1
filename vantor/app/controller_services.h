#pragma once
#include "common/scheduler.h"
#include "vantor/link/link_session.h"
#include "vantor/transfer/connect_time_reads.h"
#include "vantor/transfer/data_model.h"
#include "vantor/transfer/progress_state.h"
#include "vantor/transfer/transfer_engine.h"
#include "vantor/transfer/transfer_link.h"

#include <QObject>

#include <memory>

// The controller-facing objects of one program run, created before the main window so that
// the pages can be built on them: the link session, the configuration model, the one progress
// state and the transfer engine with the connect-time reads.
class ControllerServices : public QObject {
    Q_OBJECT
public:
    // Production: timers from QTimer; `guard` comes from the "GuardValue" setting.
    explicit ControllerServices(const controller_protocol::GuardValue& guard, QObject* parent = nullptr);
    // Tests: their own clock and link options.
    ControllerServices(Scheduler& scheduler, const LinkSession::Options& options, QObject* parent = nullptr);
    ~ControllerServices() override;

    Scheduler& scheduler() { return *scheduler_; }
    LinkSession& link() { return *link_; }
    CDataModel& model() { return model_; }
    ProgressState& progress() { return progress_; }
    TransferEngine& transfer() { return *engine_; }
    ConnectTimeReads& reads() { return *reads_; }
    std::uint8_t modelCode() const { return link_->modelCode(); }

private:
    class SessionTransferLink;
    void build(const LinkSession::Options& options);

    std::unique_ptr<Scheduler> ownedScheduler_;
    Scheduler* scheduler_;
    std::unique_ptr<LinkSession> link_;
    CDataModel model_;
    ProgressState progress_;
    std::unique_ptr<SessionTransferLink> transferLink_;
    std::unique_ptr<TransferEngine> engine_;
    std::unique_ptr<ConnectTimeReads> reads_;
};
