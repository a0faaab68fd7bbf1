/*
 * Drives a connection as a state machine: connectTo opens the chosen port, the open result leads
 * through a settling pause into the scan, a reply ends the scan and asks for the working rate, and
 * the acknowledgement enters Connected and starts supervision. Nothing here blocks; progress comes
 * from Scheduler timers and from the inputs of the link and the dispatcher. The rate table
 * outlives a connection, so the next one starts from the rate stored for the port.
 */
#include "vantor/link/connection_procedure.h"

#include "vantor/link/system_frames.h"

ConnectionProcedure::ConnectionProcedure(Scheduler& scheduler, ConnectionPort& port, QObject* parent)
    : QObject(parent), scheduler_(scheduler), port_(port)
{
}

ConnectionProcedure::~ConnectionProcedure()
{
    // The timer callbacks capture this object, so none may stay with the scheduler after it is
    // gone.
    stopScanTimer();
    stopSupervision();
    scheduler_.stop(settleTimer_);
}

void ConnectionProcedure::addPorts(const QStringList& ports)
{
    for (const QString& name : ports)
        rates_.emplace(name, kInitialRate);
}

quint32 ConnectionProcedure::tableRate(const QString& port) const
{
    const auto it = rates_.find(port);
    return it == rates_.end() ? kInitialRate : it->second;
}

void ConnectionProcedure::sayFarewellIfAnswered()
{
    if (controllerAnswered_)
        port_.send(system_frames::farewell(modelCode_, guard_), system_frames::kNormalDelayMs);
    // Cleared once used, so a later close does not send the farewell again.
    controllerAnswered_ = false;
}

void ConnectionProcedure::connectTo(const QString& selected, const QStringList& entries)
{
    if (port_.isOpen()) {
        // The farewell has to be queued ahead of the close, while the port still counts as open.
        sayFarewellIfAnswered();
        port_.close();
    }
    controllerAnswered_ = false;
    stopScanTimer();
    scheduler_.stop(settleTimer_);
    settleTimer_ = 0;
    // Must come before state_ is overwritten: leaveConnected emits connectedChanged(false) only
    // while the state is still Connected.
    if (state_ == State::Connected)
        leaveConnected();
    state_ = State::Idle;

    currentPort_ = selected;
    scanList_.clear();
    const int at = entries.indexOf(selected);
    // The scan starts at the selection and wraps around: entries A, B, C with B selected give B,
    // C, A. A selection that is not among the entries is scanned alone.
    if (at >= 0) {
        scanList_ = entries.mid(at);
        scanList_ += entries.mid(0, at);
    } else if (!selected.isEmpty()) {
        scanList_ = {selected};
    }
    if (currentPort_.isEmpty())
        return;

    state_ = State::Opening;
    attempts_.clear();
    openPort(currentPort_, tableRate(currentPort_));
}

void ConnectionProcedure::openPort(const QString& name, quint32 rate)
{
    ++opensAsked_;
    attempts_.push_back({name, rate});
    port_.open(name, rate);
}

void ConnectionProcedure::onOpenResult(bool ok)
{
    ++opensReported_;
    // Results arrive in the order of the opens, so with three asked and two reported this one
    // belongs to a superseded open and must not change the state.
    if (opensReported_ < opensAsked_)
        return;  // an older open; the latest decides
    // A failure of the first open returns to Idle without scanGaveUp; a failure during the scan
    // ends the whole scan, even with ports left to try.
    if (state_ == State::Opening) {
        if (!ok) {
            state_ = State::Idle;
            return;
        }
        settleTimer_ = scheduler_.startSingleShot(kSettleAfterOpenMs, [this] {
            settleTimer_ = 0;
            afterOpenSettled();
        });
    } else if (state_ == State::Scanning && !ok) {
        giveUpScan();
    }
}

void ConnectionProcedure::afterOpenSettled()
{
    // A connection reply during the settling time has already moved the state to Handshaking;
    // starting the scan now would undo that.
    if (state_ != State::Opening)
        return;
    sendRequest();
    ticksPerPort_ = kTicksFirstPort;
    // The open that has just settled counts as the first tick.
    tickCount_ = 1;
    state_ = State::Scanning;
    startScanTimer();
    connectStartMs_ = scheduler_.nowMs();
    port_.clearInput();
    emit scanStarted(currentPort_, ticksPerPort_);
}

void ConnectionProcedure::sendRequest()
{
    port_.send(system_frames::connectionRequest(), 0);
}

void ConnectionProcedure::startScanTimer()
{
    stopScanTimer();
    scanTimer_ = scheduler_.startRepeating(kScanTickMs, [this] { scanTick(); });
}

void ConnectionProcedure::stopScanTimer()
{
    scheduler_.stop(scanTimer_);
    scanTimer_ = 0;
}

void ConnectionProcedure::stopSupervision()
{
    scheduler_.stop(supervisionTimer_);
    supervisionTimer_ = 0;
}

void ConnectionProcedure::giveUpScan()
{
    stopScanTimer();
    state_ = State::Idle;
    emit scanGaveUp();
}

// Opens and closes alternate tick by tick. On the first port, starting from 9600, tick 2 closes, 3
// opens at 4800, 4 closes, 5 opens at 9600, 6 closes, 7 opens at 57600 and 8 closes; the ninth
// moves on to the next port and becomes its tick 1. With 6 ticks, a later port gets its table
// rate, the other rate at 3 and 57600 at 5.
void ConnectionProcedure::scanTick()
{
    ++tickCount_;
    if (tickCount_ > ticksPerPort_) {
        tickCount_ = 1;
        ticksPerPort_ = kTicksLaterPort;
        const int at = scanList_.indexOf(currentPort_);
        if (at < 0 || at + 1 >= scanList_.size()) {
            giveUpScan();
            return;
        }
        currentPort_ = scanList_.at(at + 1);
        emit currentPortChanged(currentPort_);
        // A port outside the table is neither opened nor closed here; its ticks simply run out.
        if (inTable(currentPort_)) {
            emit scanProgress(currentPort_, ticksPerPort_, tickCount_);
            if (port_.isOpen()) {
                port_.close();
            } else {
                openPort(currentPort_, tableRate(currentPort_));
            }
        }
    } else if (inTable(currentPort_)) {
        emit scanProgress(currentPort_, ticksPerPort_, tickCount_);
        if (port_.isOpen()) {
            port_.close();
        } else if (tickCount_ == ticksPerPort_ - 1) {
            // The table keeps the power-up rate: that is where the next scan starts.
            openPort(currentPort_, kLinkRate);
        } else {
            // A reference into the table: the alternated rate is stored, so it is also where the
            // next attempt on this port begins.
            quint32& rate = rates_[currentPort_];
            rate = alternateRate(rate);
            openPort(currentPort_, rate);
        }
    }
    sendRequest();
}

void ConnectionProcedure::onBytesReceived()
{
    lastReceiveMs_ = scheduler_.nowMs();
}

void ConnectionProcedure::onConnectionReply(std::uint8_t modelCode)
{
    // Stopping the scan leaves the port open at the rate that was answered; another tick would
    // close it.
    stopScanTimer();
    controllerAnswered_ = true;
    modelCode_ = modelCode;
    lastReceiveMs_ = scheduler_.nowMs();
    // A repeated reply while connected asks for the rate again but does not drop the state back to
    // Handshaking.
    if (state_ != State::Connected)
        state_ = State::Handshaking;
    emit modelKnown(modelCode_, controller_codes::modelName(modelCode_));
    port_.send(system_frames::rateSwitchRequest(modelCode_), 0);
}

void ConnectionProcedure::onConnectionRateAcknowledged()
{
    lastReceiveMs_ = scheduler_.nowMs();
    const bool was = isConnected();
    state_ = State::Connected;
    // A repeated acknowledgement keeps the running timer and does not announce the connection
    // twice, yet it does request the reads again.
    if (!supervisionTimer_)
        supervisionTimer_ = scheduler_.startRepeating(supervision_.periodMs, [this] { supervise(); });
    if (!was)
        emit connectedChanged(true);
    emit connectTimeReadsRequested();
}

void ConnectionProcedure::onControllerOwnRate(std::uint8_t rateCode)
{
    const auto it = rates_.find(currentPort_);
    if (it == rates_.end())
        return;
    // Changes only the table, not the open port, so the rate is used from the next connection on;
    // other codes leave the entry as it was.
    if (rateCode == controller_codes::kRate4800)
        it->second = 4800;
    else if (rateCode == controller_codes::kRate9600)
        it->second = 9600;
}

void ConnectionProcedure::leaveConnected()
{
    stopSupervision();
    if (state_ == State::Connected) {
        state_ = State::Idle;
        emit connectedChanged(false);
    }
}

void ConnectionProcedure::disconnect(bool farewell)
{
    if (port_.isOpen()) {
        if (farewell)
            sayFarewellIfAnswered();
        port_.close();
    }
    controllerAnswered_ = false;
    stopScanTimer();
    scheduler_.stop(settleTimer_);
    settleTimer_ = 0;
    leaveConnected();
    state_ = State::Idle;
    // Emitted even if no connection was complete, and after connectedChanged(false) when there was
    // one.
    emit disconnected();
}

void ConnectionProcedure::onRestartNotice()
{
    disconnect(false);
    emit restartNotified();
}

// Unlike disconnect, this emits no signals, so nothing reacts to it while the window closes.
void ConnectionProcedure::shutDown()
{
    stopScanTimer();
    stopSupervision();
    scheduler_.stop(settleTimer_);
    settleTimer_ = 0;
    if (port_.isOpen()) {
        sayFarewellIfAnswered();
        port_.close();
    }
    controllerAnswered_ = false;
    state_ = State::Idle;
}

void ConnectionProcedure::onPortLost()
{
    // The controller that answered is out of reach, so a port opened later must not receive its
    // farewell.
    controllerAnswered_ = false;
    if (state_ != State::Connected)
        return;  // a scan opens the port again on its next tick
    leaveConnected();
    emit linkLost();
}

// With the default timing and the last byte at 0 s on a tick, polls go out every second from 11 s,
// probes at 16, 19, 22, 25 and 28 s, and the link is given up at 31 s. Any byte received in
// between starts the count again.
void ConnectionProcedure::supervise()
{
    if (!isConnected())
        return;
    const qint64 now = scheduler_.nowMs();
    const qint64 silence = now - lastReceiveMs_;
    // A probe older than the last byte belongs to an earlier silence. If ticks were held up and
    // the silence is already 40 s with no probe sent, this tick sends one and the link is given up
    // on a later tick at the earliest.
    const bool probedInThisSilence = lastProbeMs_ > lastReceiveMs_;
    if (silence > supervision_.lostAfterSilenceMs && probedInThisSilence) {
        leaveConnected();
        emit linkLost();
        return;
    }
    if (silence > supervision_.pollAfterSilenceMs)
        port_.send(system_frames::keepAlivePoll(modelCode_), 0);
    if (silence > supervision_.probeAfterSilenceMs
        && (!probedInThisSilence || now - lastProbeMs_ >= supervision_.probeRepeatMs)) {
        lastProbeMs_ = now;
        port_.send(system_frames::serialRateRead(modelCode_), system_frames::kShortDelayMs);
    }
}
