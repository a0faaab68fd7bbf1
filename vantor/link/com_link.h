#pragma once
#include "vantor/link/frame_sender.h"
#include "vantor/link/transmit_queue.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class LinePort;
class NetworkLinePort;
class SerialLinePort;
class QTimer;

// The one serial link to the controller. It lives on a thread of its own (LinkSession moves it
// there); every public request may be made from any thread and is carried out on the link's
// thread in the order it was made, so the UI never waits on the port:
//   - frames are paced (TransmitQueue): the next leaves no earlier than the previous frame's
//     delay plus its time on the line; frames sent with no port open are dropped;
//   - incoming bytes are collected into bursts: the line must stay quiet for the settling
//     interval of the rate, then one read of at most 4096 bytes takes the burst and the input
//     queue is cleared; each burst is delivered by `burstReceived`, in order; a burst never
//     ends inside a frame of known shape while the rest of that frame may still come (see
//     burst_hand_over.h): the whole frames go, the beginning waits, bounded in time;
//   - with whole-frame hand-over (the default), bytes that end exactly on whole frames of known
//     shape (burst_hand_over.h) are delivered at once, without waiting for the line to settle;
//     what arrives after them is the next burst.
class CComLink : public QObject, public FrameSender {
    Q_OBJECT
public:
    static constexpr int kMaxBurst = 4096;

    explicit CComLink(QObject* parent = nullptr);
    ~CComLink() override;

    // The machine's serial ports, then the ports of running simulators.
    static QStringList enumeratePorts();
    // Quiet time that ends a burst at `baudRate`.
    static int settlingIntervalMs(quint32 baudRate);

    // 8 data bits, no parity, one stop bit. The outcome comes back as `openResult`. A name that
    // is a network address (network_address.h) opens a serial device server over RFC 2217.
    void open(const QString& portName, quint32 baudRate);
    // Tells a port the user may not use from one another program holds (open_failure);
    // set before the first open. Default: the device file's mode.
    void setAccessCheck(std::function<bool(const QString& portName)> check);
    // Closing twice, or with no port, does nothing.
    void close();
    // No-op at the current rate or with no port open.
    void setBaudRate(quint32 baudRate);
    void clearInput();
    void send(const QByteArray& frame, int delayAfterMs, const QByteArray& supersedeKey = {}) override;
    // Off: every burst waits for the line to settle (for a controller that misbehaves otherwise).
    void setWholeFrameHandOver(bool on) { wholeFrameHandOver_ = on; }
    bool wholeFrameHandOver() const { return wholeFrameHandOver_; }
    // The dispatcher's mode, whose frame shapes the hand-over follows.
    void setRdmMode(bool on) { rdmMode_ = on; }

    // Runs what is still queued (honouring the pacing) and closes the port, waiting on the
    // link's thread; for the end of the program. Bounded: when the frames before the last one
    // (the farewell) would take more than a second, they are dropped and the farewell goes.
    // Returns when the farewell is on the line and the port closed.
    void finish();

    // Link thread only: the immediate operations the queue runs.
    bool isOpen() const;
    quint32 baudRate() const { return baudRate_; }
    // Writes now; the count handed to the driver, 0 with no port open or on failure.
    qint64 write(const QByteArray& bytes);

signals:
    // On failure `message` is what the installer is told, `detail` the system's own words.
    void openResult(bool ok, const QString& portName, const QString& message, const QString& detail);
    void burstReceived(const QByteArray& burst);
    // The port failed under us (device gone); it has been closed.
    void portLost(const QString& reason);

private:
    void post(TransmitQueue::Item item);
    void pump();
    bool run(const TransmitQueue::Item& item);
    bool openNow(const QString& portName, quint32 baudRate);
    void closeNow();
    void onReadyRead();
    void onSettled();
    bool endsOnWholeFrames() const;
    // Hands over the whole frames before an incomplete one; true when only the beginning of a
    // frame of known shape is left. False (nothing handed over) when no such beginning ends
    // what was collected.
    bool handOverAllButAnIncompleteFrame();

    SerialLinePort* serial_;
    NetworkLinePort* network_;
    // The line of the last open.
    LinePort* port_;
    QTimer* pumpTimer_;
    QTimer* settleTimer_;
    TransmitQueue queue_;
    QElapsedTimer clock_;
    quint32 baudRate_ = 0;
    // The line settled on the beginning of a frame and it is waiting for its rest.
    bool heldSinceSettled_ = false;
    std::atomic<bool> wholeFrameHandOver_ = true;
    std::atomic<bool> rdmMode_ = false;
    QString openMessage_;
    QString openDetail_;
};
