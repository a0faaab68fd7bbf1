/*
 * Wires the simulated controller, the in-process transport and the program's services together and
 * drives them for a test. Connecting, waiting for an idle exchange slot and the scripted prompts
 * all wait through runUntil. That loop hands over pending answers first and moves the fake clock
 * only when there are none.
 */
#include "controller_rig.h"

#include "controller_variant.h"

#include "vantor/storage/usb_storage_service.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <limits>

namespace {

// The session owns the transport; the rig keeps a plain pointer to drive it.
std::unique_ptr<LinkTransport> adopt(InProcessTransport*& keep, InProcessTransport* transport)
{
    keep = transport;
    return std::unique_ptr<LinkTransport>(transport);
}

LinkSession::Options linkOptions(const ControllerRig::Options& options)
{
    LinkSession::Options link;
    if (!options.supervise) {
        // Half the maximum is far out of reach of the fake clock, yet leaves room to add the
        // current time without overflowing qint64.
        link.supervision.pollAfterSilenceMs = std::numeric_limits<qint64>::max() / 2;
        link.supervision.probeAfterSilenceMs = std::numeric_limits<qint64>::max() / 2;
        link.supervision.lostAfterSilenceMs = std::numeric_limits<qint64>::max() / 2;
    }
    return link;
}

}  // namespace

ControllerRig::ControllerRig() : ControllerRig(Options{}) {}

// adopt fills transport while services is being built. This works because transport is declared
// before services: its nullptr initializer has already run and cannot wipe the pointer afterwards.
ControllerRig::ControllerRig(const Options& options)
    : controller(roomsim::ControllerSettings{options.modelCode, 9600, controller_protocol::kDefaultGuardValue,
                                             controller_variant::replyChecksum()}),
      services(scheduler, linkOptions(options), nullptr, adopt(transport, new InProcessTransport(scheduler, controller))),
      prompts([this](const std::function<bool()>& done, qint64 limitMs) { return runUntil(done, limitMs); },
              [this] { return services.progress().isRunning(); }),
      context(services.pageContext(prompts))
{
    services.transfer().setProgramFolder(folder.path());
    QObject::connect(&services.progress(), &ProgressState::resultReady, &context_,
                     [this](const QString& text) { prompts.results << text; });
    // Hooked up before connect() below, so a request that comes while the link is being made is
    // not missed.
    if (options.connectTimeReads) {
        QObject::connect(&services.link(), &LinkSession::connectTimeReadsRequested, &context_,
                         [this] { services.reads().startFullChain(); });
    }
    if (options.connect)
        connect();
}

ControllerRig::~ControllerRig()
{
    usb.reset();
}

void ControllerRig::attachUsb(std::unique_ptr<UsbStorageService> service)
{
    usb = std::move(service);
    context.usb = usb.get();
}

bool ControllerRig::runUntil(const std::function<bool()>& done, qint64 limitMs)
{
    const qint64 end = scheduler.nowMs() + limitMs;
    // The USB worker runs in real time; give it generous room on a loaded machine.
    QDeadlineTimer realLimit(60000);
    while (!done()) {
        QCoreApplication::processEvents();
        // The limits are not looked at after a delivery; done is asked again first, after every
        // single burst.
        if (transport->deliverNext())
            continue;
        if (scheduler.nowMs() >= end || realLimit.hasExpired())
            return false;
        // A busy USB worker gets real time, up to 20 ms a round, while the fake clock stands
        // still, so limitMs does not run out on it.
        if (usb && usb->isBusy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        else
            scheduler.advance(10);
    }
    return true;
}

bool ControllerRig::runToIdle(qint64 limitMs)
{
    return runUntil([this] { return services.exchange().idle(); }, limitMs);
}

bool ControllerRig::connect()
{
    const QString port = QStringLiteral("roomsim-in-process");
    services.link().connectTo(port, {port});
    return runUntil([this] { return services.link().isConnected(); }, 30000);
}
