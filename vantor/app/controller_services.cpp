#include "vantor/app/controller_services.h"

#include "vantor/transfer/transfer_routes.h"


// The engine's view of the link: the purpose of the next rate acknowledgement lives in the
// session, so the connection procedure and transfers never disagree about it.
class ControllerServices::SessionTransferLink : public TransferLink {
public:
    explicit SessionTransferLink(LinkSession& session) : session_(session) {}

    std::uint8_t modelCode() const override { return session_.modelCode(); }
    void send(const QByteArray& bytes, int delayAfterMs) override { session_.sender().send(bytes, delayAfterMs); }
    void requestRateSwitch(RatePurpose purpose) override
    {
        session_.setRateSwitchPurpose(purpose == RatePurpose::TransferWaiting
                                          ? LinkSession::RateSwitchPurpose::TransferWaiting
                                      : purpose == RatePurpose::Connecting
                                          ? LinkSession::RateSwitchPurpose::ConnectionSetUp
                                          : LinkSession::RateSwitchPurpose::Nothing);
        session_.sender().send(rateSwitchRequest(session_.modelCode()), 0);
    }

private:
    LinkSession& session_;
};

ControllerServices::ControllerServices(const controller_protocol::GuardValue& guard, QObject* parent)
    : QObject(parent), ownedScheduler_(std::make_unique<QtScheduler>()), scheduler_(ownedScheduler_.get())
{
    LinkSession::Options options;
    options.guard = guard;
    build(options);
}

ControllerServices::ControllerServices(Scheduler& scheduler, const LinkSession::Options& options, QObject* parent)
    : QObject(parent), scheduler_(&scheduler)
{
    build(options);
}

ControllerServices::~ControllerServices()
{
    // The reads and the engine hold handlers on the session's dispatcher: they go first.
    reads_.reset();
    engine_.reset();
    transferLink_.reset();
    link_.reset();
}

void ControllerServices::build(const LinkSession::Options& options)
{
    link_ = std::make_unique<LinkSession>(*scheduler_, options);
    transferLink_ = std::make_unique<SessionTransferLink>(*link_);
    engine_ = std::make_unique<TransferEngine>(*transferLink_, *scheduler_, model_, progress_);
    reads_ = std::make_unique<ConnectTimeReads>(*engine_);
    connectTransferRoutes(link_->dispatcher(), engine_.get(), *engine_, *reads_);
    connect(link_.get(), &LinkSession::transferMayStart, engine_.get(), &TransferEngine::rateAcknowledged);
}
