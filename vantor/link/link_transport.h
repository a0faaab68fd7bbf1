#pragma once
#include "vantor/link/frame_sender.h"

#include <QObject>
#include <QString>

// The byte pipe under the link session: the serial port on its own thread in the program, an
// in-process controller in tests. Requests never block; outcomes come back as signals on the
// session's thread, bursts in the order they arrived.
class LinkTransport : public QObject, public FrameSender {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void open(const QString& portName, quint32 baudRate) = 0;
    // Closing twice, or with no port, does nothing.
    virtual void close() = 0;
    // No-op at the current rate or with no port open.
    virtual void setBaudRate(quint32 baudRate) = 0;
    virtual void clearInput() = 0;
    // End of the program: what is queued leaves (paced, within a bound that the last frame, the
    // farewell, always makes), then the port closes. Returns when done.
    virtual void finish() = 0;
    // How bursts are handed over: as soon as they end on whole frames of known shape (on), or
    // each after the line settles (off). A transport that hands over whole answers anyway
    // ignores both.
    virtual void setWholeFrameHandOver(bool /*on*/) {}
    // The dispatcher's mode, whose frame shapes the hand-over follows.
    virtual void setRdmMode(bool /*on*/) {}

signals:
    // On failure `message` is what the installer is told ("串口打开失败！" with the reason and
    // the remedy where they are known), `detail` the system's own words for the log.
    void openResult(bool ok, const QString& portName, const QString& message = {}, const QString& detail = {});
    void burstReceived(const QByteArray& burst);
    // The port failed under us (device gone); it has been closed.
    void portLost(const QString& reason);
};
