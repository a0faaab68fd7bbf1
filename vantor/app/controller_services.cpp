/*
 * Builds the controller-facing objects bottom-up and takes them down again. The two constructors
 * differ in where the scheduler and the transport come from, then share build(), which creates the
 * session first and hands it, or its sender and dispatcher, to the objects made after it. The
 * destructor releases them explicitly, so that what uses the session is gone before the session
 * is.
 */
#include "vantor/app/controller_services.h"

#include "vantor/link/com_link_transport.h"
#include "vantor/transfer/transfer_routes.h"


ControllerServices::ControllerServices(const LinkSession::Options& options, QObject* parent)
    : QObject(parent), ownedScheduler_(std::make_unique<QtScheduler>()), scheduler_(ownedScheduler_.get())
{
    build(options, nullptr);
}

// ownedScheduler_ stays empty on this path, so the caller's scheduler must outlive this object.
ControllerServices::ControllerServices(Scheduler& scheduler, const LinkSession::Options& options, QObject* parent,
                                       std::unique_ptr<LinkTransport> transport)
    : QObject(parent), scheduler_(&scheduler)
{
    build(options, std::move(transport));
}

ControllerServices::~ControllerServices()
{
    // The reads, the engine and the feed hold handlers on the session's dispatcher: they go first.
    rdm_.reset();
    reads_.reset();
    writes_.reset();
    feed_.reset();
    engine_.reset();
    // Released after reads_, engine_ and rdm_, which were built on a reference to it.
    exchange_.reset();
    link_.reset();
}

void ControllerServices::build(const LinkSession::Options& options, std::unique_ptr<LinkTransport> transport)
{
    if (!transport)
        transport = std::make_unique<ComLinkTransport>(options.deviceAccessible);
    auto standIns = std::make_unique<StandInSwitch>(std::move(transport));
    // Taken before the move: the session receives the switch, and standIns_ is usable only while
    // link_ lives.
    standIns_ = standIns.get();
    link_ = std::make_unique<LinkSession>(*scheduler_, options, nullptr, std::move(standIns));
    feed_ = std::make_unique<ModelFeed>(model_);
    feed_->connectRoutes(link_->dispatcher(), feed_.get());
    writes_ = std::make_unique<TableWrites>(link_->sender(), *scheduler_, *link_, *feed_);
    exchange_ = std::make_unique<ExchangeSlot>(*link_, *scheduler_, progress_);
    engine_ = std::make_unique<TransferEngine>(*exchange_);
    reads_ = std::make_unique<ConnectTimeReads>(*exchange_, *feed_);
    rdm_ = std::make_unique<RdmSearch>(*exchange_, *feed_, link_->dispatcher());
    connectTransferRoutes(link_->dispatcher(), engine_.get(), *engine_);
    connect(link_.get(), &LinkSession::transferMayStart, engine_.get(), &TransferEngine::rateAcknowledged);
}

PageContext ControllerServices::pageContext(UserPrompts& prompts, UsbStorageService* usb)
{
    return PageContext{link_->sender(), link_->dispatcher(), *scheduler_, model_, *writes_, *link_, *exchange_, *engine_,
                       *reads_, prompts, link_->guard(), usb, rdm_.get()};
}
