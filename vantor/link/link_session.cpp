/*
 * Joins the byte pipe, the receive dispatcher and the connection procedure, and keeps the state
 * they share. Bursts come up from the transport, pass through the dispatcher and reach the
 * handlers installed here, several of which hand one byte of the frame to the procedure; the
 * procedure acts back on the transport through a small port adapter. The procedure's signals are
 * passed on to the pages, some after a log line or a change of RDM mode. Once shut down, requests
 * to connect or disconnect do nothing.
 */
#include "vantor/link/link_session.h"

#include "vantor/link/com_link.h"
#include "vantor/link/com_link_transport.h"
#include "vantor/link/system_frames.h"

#include <QByteArray>

// The procedure's view of the link: requests go to the transport; "open" is what was last asked
// for, until the transport reports a failed open or a lost port.
class LinkSession::PortAdapter : public ConnectionPort {
public:
    explicit PortAdapter(LinkTransport& link) : link_(link) {}
    void open(const QString& name, quint32 baudRate) override
    {
        // Counts as open from the request on, before the outcome is known; a failed result takes
        // it back through markClosed().
        open_ = true;
        link_.open(name, baudRate);
    }
    void close() override
    {
        open_ = false;
        link_.close();
    }
    bool isOpen() const override { return open_; }
    void send(const QByteArray& frame, int delayAfterMs) override { link_.send(frame, delayAfterMs); }
    void clearInput() override { link_.clearInput(); }
    void markClosed() { open_ = false; }

private:
    LinkTransport& link_;
    bool open_ = false;
};

LinkSession::LinkSession(Scheduler& scheduler, QObject* parent) : LinkSession(scheduler, Options{}, parent) {}

// A null `transport` selects the serial link; a given one is owned by the session from here on.
LinkSession::LinkSession(Scheduler& scheduler, const Options& options, QObject* parent,
                         std::unique_ptr<LinkTransport> transport)
    : LinkStatus(parent), options_(options),
      transport_(transport ? std::move(transport) : std::make_unique<ComLinkTransport>(options.deviceAccessible))
{
    LinkTransport* link = transport_.get();
    link->setWholeFrameHandOver(options_.wholeFrameHandOver);
    port_ = std::make_unique<PortAdapter>(*link);
    procedure_ = std::make_unique<ConnectionProcedure>(scheduler, *port_);
    procedure_->setGuard(options_.guard);
    procedure_->setSupervisionTiming(options_.supervision);

    connect(link, &LinkTransport::burstReceived, this, [this](const QByteArray& burst) { dispatcher_.dispatch(burst); });
    connect(link, &LinkTransport::openResult, this,
            [this](bool ok, const QString& portName, const QString& message, const QString& detail) {
                // The adapter is marked closed before the procedure hears of the failure, so
                // isOpen() is already false if the procedure asks while handling it.
                if (!ok) {
                    port_->markClosed();
                    log(QStringLiteral("Opening %1 failed: %2 (%3)").arg(portName, message, detail));
                    emit openFailed(portName, message);
                }
                procedure_->onOpenResult(ok);
            });
    connect(link, &LinkTransport::portLost, this, [this](const QString& reason) {
        port_->markClosed();
        // The port name is read before onPortLost(), while the procedure has not yet reacted to
        // the loss.
        log(QStringLiteral("Port %1 lost: %2").arg(procedure_->currentPort(), reason));
        procedure_->onPortLost();
    });
    dispatcher_.setReceiveObserver([this](int) { procedure_->onBytesReceived(); });

    ConnectionProcedure* p = procedure_.get();
    connect(p, &ConnectionProcedure::scanStarted, this, &LinkSession::scanStarted);
    connect(p, &ConnectionProcedure::scanProgress, this, &LinkSession::scanProgress);
    connect(p, &ConnectionProcedure::scanGaveUp, this, &LinkSession::scanGaveUp);
    connect(p, &ConnectionProcedure::currentPortChanged, this, &LinkSession::currentPortChanged);
    connect(p, &ConnectionProcedure::modelKnown, this, &LinkSession::modelKnown);
    connect(p, &ConnectionProcedure::connectedChanged, this, [this](bool connected) {
        if (connected) {
            const auto& g = options_.guard;
            // The model code is printed in hex without padding: 0x1A gives "1A", 0x0A only "A".
            log(QStringLiteral("Connected on %1: model 0x%2 %3; GuardValue %4; %5")
                    .arg(procedure_->currentPort(), QString::number(procedure_->modelCode(), 16).toUpper(),
                         controller_codes::modelName(procedure_->modelCode()),
                         QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(g.data()), int(g.size()))
                                                 .toHex()
                                                 .toUpper()),
                         dispatcher_.replyChecks().describe()));
        }
        emit connectedChanged(connected);
    });
    connect(p, &ConnectionProcedure::connectTimeReadsRequested, this, &LinkSession::connectTimeReadsRequested);
    // Leaving the controller always leaves RDM mode, whatever the controller last said.
    connect(p, &ConnectionProcedure::disconnected, this, [this] {
        // The mode is reset before the signal goes out, so a listener that reads rdmMode() already
        // sees false; the two handlers below keep the same order.
        setRdmMode(false);
        emit disconnected();
    });
    connect(p, &ConnectionProcedure::restartNotified, this, [this] {
        setRdmMode(false);
        emit restartNotified();
    });
    connect(p, &ConnectionProcedure::linkLost, this, [this] {
        setRdmMode(false);
        emit linkLost();
    });

    installOwnHandlers();
}

LinkSession::~LinkSession()
{
    // Runs while all members still exist; after an explicit shutDown() this second call returns at
    // once.
    shutDown();
}

FrameSender& LinkSession::sender()
{
    return *transport_;
}

void LinkSession::send(const QByteArray& bytes, int delayAfterMs)
{
    transport_->send(bytes, delayAfterMs);
}

void LinkSession::requestRateSwitch(RateSwitchPurpose purpose)
{
    // Stored before the request leaves, because the acknowledgement carries no purpose and
    // onRateAcknowledged() looks it up here. A second request before the answer replaces the first
    // one's purpose.
    purpose_ = purpose;
    transport_->send(system_frames::rateSwitchRequest(modelCode()), 0);
}

void LinkSession::setLogSink(std::function<void(const QString&)> sink)
{
    // Copied first and moved second: the session and the dispatcher each need the sink, and it
    // must not be used after the move.
    log_ = sink;
    dispatcher_.setLogSink(std::move(sink));
}

void LinkSession::log(const QString& line) const
{
    if (log_)
        log_(line);
}

void LinkSession::installOwnHandlers()
{
    dispatcher_.addHandler(ReceiveRoute::ConnectionReply, this, [this](const QByteArray& frame) {
        // A connection reply puts the purpose back to connection set-up, so a following 57600
        // acknowledgement goes to the procedure even if a transfer had asked last. The frame must
        // hold at least four bytes for at(3).
        purpose_ = RateSwitchPurpose::ConnectionSetUp;
        procedure_->onConnectionReply(std::uint8_t(frame.at(3)));
    });
    dispatcher_.addHandler(ReceiveRoute::RateAcknowledged, this,
                           [this](const QByteArray& frame) { onRateAcknowledged(frame); });
    dispatcher_.addHandler(ReceiveRoute::ControllerOwnRate, this, [this](const QByteArray& frame) {
        procedure_->onControllerOwnRate(std::uint8_t(frame.at(6)));
    });
    dispatcher_.addHandler(ReceiveRoute::RestartNotice, this, [this](const QByteArray&) { procedure_->onRestartNotice(); });
    dispatcher_.addHandler(ReceiveRoute::RdmModeSwitch, this, [this](const QByteArray& frame) {
        // Only 0xF1 and 0xF0 change the mode; other values leave it as it is.
        const auto state = std::uint8_t(frame.at(6));
        if (state == 0xF1)
            setRdmMode(true);
        else if (state == 0xF0)
            setRdmMode(false);
    });
    dispatcher_.addHandler(ReceiveRoute::RefreshRequested, this, [this](const QByteArray&) {
        if (refreshAnswered_)
            return;
        // Set before the signal: a listener that calls expectRefreshAnswer() while handling it
        // keeps its new request. Repeated answers are dropped until the flag is cleared again.
        refreshAnswered_ = true;
        emit connectTimeReadsRequested();
    });
}

void LinkSession::onRateAcknowledged(const QByteArray& frame)
{
    const auto code = std::uint8_t(frame.at(6));
    const quint32 rate = controller_codes::baudRateForCode(code);
    // A code without a known rate leaves the port's rate alone and starts nothing.
    if (rate == 0)
        return;
    transport_->setBaudRate(rate);
    // The purpose matters only at 57600. An acknowledgement of another known rate starts the
    // transfer whatever purpose_ says.
    if (code != controller_codes::kRate57600) {
        emit transferMayStart();
        return;
    }
    switch (purpose_) {
    case RateSwitchPurpose::TransferWaiting:
        emit transferMayStart();
        break;
    case RateSwitchPurpose::ConnectionSetUp:
        procedure_->onConnectionRateAcknowledged();
        break;
    case RateSwitchPurpose::Nothing:
        break;
    }
}

void LinkSession::setRdmMode(bool on)
{
    // The dispatcher holds the mode itself. Returning when nothing changes keeps rdmModeChanged to
    // real changes, although several paths switch the mode off without asking first.
    if (dispatcher_.rdmMode() == on)
        return;
    dispatcher_.setRdmMode(on);
    transport_->setRdmMode(on);
    emit rdmModeChanged(on);
}

QStringList LinkSession::enumeratePorts()
{
    const QStringList ports = CComLink::enumeratePorts();
    procedure_->addPorts(ports);
    return ports;
}

void LinkSession::connectTo(const QString& selected, const QStringList& entries)
{
    if (shutDown_)
        return;
    procedure_->addPorts(entries);
    // What was learned about replies from the previous controller must not be applied to the next
    // one, so it goes before the procedure starts.
    dispatcher_.replyChecks().forgetController();
    if (log_) {
        log_(options_.wholeFrameHandOver ? QStringLiteral("Burst hand-over: whole frames at once")
                                         : QStringLiteral("Burst hand-over: after the line settles (SettleEveryBurst)"));
    }
    procedure_->connectTo(selected, entries);
}

void LinkSession::disconnectFromController()
{
    if (!shutDown_)
        procedure_->disconnect(true);
}

void LinkSession::shutDown()
{
    if (shutDown_)
        return;
    // The order matters: the flag stops a nested call, the dispatcher is told of closing before
    // the procedure winds down, and finish() comes last because it drains the queue, including
    // what the procedure has just sent, and then closes the port.
    shutDown_ = true;
    dispatcher_.setClosing(true);
    procedure_->shutDown();
    transport_->finish();
}
