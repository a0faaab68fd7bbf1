#include "vantor/link/com_link.h"

#include "vantor/link/burst_hand_over.h"

#include "common/simulator_ports.h"
#include "vantor/link/network_address.h"
#include "vantor/link/network_line_port.h"
#include "vantor/link/serial_line_port.h"

#include <QCoreApplication>
#include <QSerialPortInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

// The longest the end of the program waits for the last bytes to leave.
constexpr int kFinalWriteWaitMs = 500;
// The longest the end of the program lets queued frames run before the farewell; past it the
// frames waiting before the farewell are dropped so that the farewell still leaves.
constexpr qint64 kFinishBoundMs = 1000;

}  // namespace

CComLink::CComLink(QObject* parent)
    : QObject(parent), serial_(new SerialLinePort(this)), network_(new NetworkLinePort(this)), port_(serial_),
      pumpTimer_(new QTimer(this)), settleTimer_(new QTimer(this))
{
    clock_.start();
    pumpTimer_->setSingleShot(true);
    settleTimer_->setSingleShot(true);
    connect(pumpTimer_, &QTimer::timeout, this, &CComLink::pump);
    connect(settleTimer_, &QTimer::timeout, this, &CComLink::onSettled);
    for (LinePort* line : {static_cast<LinePort*>(serial_), static_cast<LinePort*>(network_)}) {
        connect(line, &LinePort::readyRead, this, [this, line] {
            if (line == port_)
                onReadyRead();
        });
        connect(line, &LinePort::lost, this, [this, line](const QString& reason) {
            if (line != port_)
                return;
            closeNow();
            emit portLost(reason);
        });
    }
}

void CComLink::setAccessCheck(std::function<bool(const QString& portName)> check)
{
    serial_->setAccessCheck(std::move(check));
}

CComLink::~CComLink() = default;

QStringList CComLink::enumeratePorts()
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        if (!info.portName().isEmpty())
            ports.append(info.portName());
    }
    ports += simulator_ports::runningPorts();
    return ports;
}

int CComLink::settlingIntervalMs(quint32 baudRate)
{
    switch (baudRate) {
    case 4800: return 40;
    case 38400: return 17;
    case 57600: return 15;
    case 115200: return 9;
    case 230400: return 7;
    case 460800: return 2;
    case 614400: return 1;
    case 921600: return 0;
    default: return 20;
    }
}

void CComLink::open(const QString& portName, quint32 baudRate)
{
    post(TransmitQueue::open(portName, baudRate));
}

void CComLink::close()
{
    post(TransmitQueue::close());
}

void CComLink::setBaudRate(quint32 baudRate)
{
    post(TransmitQueue::setBaudRate(baudRate));
}

void CComLink::clearInput()
{
    post(TransmitQueue::clearInput());
}

void CComLink::send(const QByteArray& frame, int delayAfterMs, const QByteArray& supersedeKey)
{
    post(TransmitQueue::frame(frame, delayAfterMs, supersedeKey));
}

void CComLink::post(TransmitQueue::Item item)
{
    QMetaObject::invokeMethod(
        this,
        [this, item = std::move(item)]() mutable {
            queue_.push(std::move(item));
            pump();
        },
        Qt::QueuedConnection);
}

void CComLink::pump()
{
    while (auto item = queue_.takeDue(clock_.elapsed()))
        run(*item);
    if (!queue_.empty()) {
        const qint64 wait = queue_.msUntilDue(clock_.elapsed());
        pumpTimer_->start(int(std::max<qint64>(wait, 1)));
    }
}

bool CComLink::run(const TransmitQueue::Item& item)
{
    switch (item.kind) {
    case TransmitQueue::Kind::Frame: {
        const qint64 written = write(item.bytes);
        if (written > 0)
            queue_.holdFor(clock_.elapsed(), item.delayAfterMs + lineTimeMs(int(item.bytes.size()), baudRate_));
        return written > 0;
    }
    case TransmitQueue::Kind::Open: {
        closeNow();
        const bool ok = openNow(item.portName, item.baudRate);
        queue_.releaseHold(clock_.elapsed());
        emit openResult(ok, item.portName, openMessage_, openDetail_);
        return ok;
    }
    case TransmitQueue::Kind::Close:
        closeNow();
        queue_.releaseHold(clock_.elapsed());
        return true;
    case TransmitQueue::Kind::SetBaudRate:
        if (!port_->isOpen() || item.baudRate == baudRate_)
            return false;
        if (!port_->setBaudRate(item.baudRate))
            return false;
        baudRate_ = item.baudRate;
        return true;
    case TransmitQueue::Kind::ClearInput:
        if (!port_->isOpen())
            return false;
        port_->clearInput();
        return true;
    }
    return false;
}

bool CComLink::isOpen() const
{
    return port_->isOpen();
}

qint64 CComLink::write(const QByteArray& bytes)
{
    return port_->write(bytes);
}

bool CComLink::openNow(const QString& portName, quint32 baudRate)
{
    port_ = network_address::parse(portName) ? static_cast<LinePort*>(network_) : static_cast<LinePort*>(serial_);
    const bool ok = port_->open(portName, baudRate);
    openMessage_ = ok ? QString() : port_->failureMessage();
    openDetail_ = ok ? QString() : port_->failureDetail();
    baudRate_ = ok ? baudRate : 0;
    return ok;
}

void CComLink::closeNow()
{
    settleTimer_->stop();
    if (!port_->isOpen())
        return;
    port_->close();
    baudRate_ = 0;
}

void CComLink::finish()
{
    auto drain = [this] {
        pumpTimer_->stop();
        const qint64 deadline = clock_.elapsed() + kFinishBoundMs;
        bool cut = false;
        while (!queue_.empty()) {
            const qint64 wait = queue_.msUntilDue(clock_.elapsed());
            if (!cut && clock_.elapsed() + wait > deadline) {
                queue_.dropAllButTheLastFrame();
                cut = true;
                continue;
            }
            if (wait > 0)
                QThread::msleep(quint64(wait));
            if (auto item = queue_.takeDue(clock_.elapsed())) {
                run(*item);
                if (item->kind == TransmitQueue::Kind::Frame && port_->isOpen())
                    port_->waitUntilWritten(kFinalWriteWaitMs);
            }
        }
        closeNow();
    };
    // Requests already posted must be in the queue before it is drained.
    if (QThread::currentThread() == thread()) {
        QCoreApplication::sendPostedEvents(this);
        drain();
    } else {
        QMetaObject::invokeMethod(this, [this, drain] {
            QCoreApplication::sendPostedEvents(this);
            drain();
        }, Qt::BlockingQueuedConnection);
    }
}

void CComLink::onReadyRead()
{
    heldSinceSettled_ = false;
    if (endsOnWholeFrames()) {
        settleTimer_->stop();
        // No clearing: bytes still in the driver belong to the next frame.
        emit burstReceived(port_->read(kMaxBurst));
        return;
    }
    // Counted from the last byte: looking again on a fixed grid of intervals would add up to one
    // more interval to every answer, which a file transfer pays on each packet.
    settleTimer_->start(settlingIntervalMs(baudRate_));
}

bool CComLink::endsOnWholeFrames() const
{
    // More than one read takes would be cut by the read, not at a frame's end.
    if (!wholeFrameHandOver_ || port_->bytesAvailable() > kMaxBurst)
        return false;
    return burst_hand_over::decide(port_->peek(kMaxBurst), rdmMode_) == burst_hand_over::HandOver::Now;
}

void CComLink::onSettled()
{
    if (!port_->isOpen())
        return;
    if (!heldSinceSettled_ && handOverAllButAnIncompleteFrame()) {
        // What remains is the beginning of a frame: wait for its rest, up to the quiet bound.
        heldSinceSettled_ = true;
        const int waited = settlingIntervalMs(baudRate_);
        settleTimer_->start(std::max(burst_hand_over::kIncompleteFrameQuietMs - waited, 1));
        return;
    }
    heldSinceSettled_ = false;
    const QByteArray burst = port_->read(kMaxBurst);
    // Bytes past the burst go with the input queue; exchanges that need an answer resend.
    port_->clearInput();
    if (!burst.isEmpty())
        emit burstReceived(burst);
}

bool CComLink::handOverAllButAnIncompleteFrame()
{
    for (;;) {
        const burst_hand_over::Plan plan = burst_hand_over::plan(port_->peek(kMaxBurst), rdmMode_);
        if (!plan.incompleteTail)
            return false;
        if (plan.whole == 0)
            return true;
        emit burstReceived(port_->read(plan.whole));
    }
}
