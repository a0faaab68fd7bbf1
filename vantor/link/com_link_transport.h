#pragma once
#include "vantor/link/link_transport.h"

#include <functional>

class CComLink;
class QThread;

// The program's transport: CComLink on a thread of its own.
class ComLinkTransport : public LinkTransport {
    Q_OBJECT
public:
    // `deviceAccessible` tells a port the user may not use from one another program holds when
    // an open fails; empty: the device file's mode.
    explicit ComLinkTransport(std::function<bool(const QString& portName)> deviceAccessible = {},
                              QObject* parent = nullptr);
    ~ComLinkTransport() override;

    void open(const QString& portName, quint32 baudRate) override;
    void close() override;
    void setBaudRate(quint32 baudRate) override;
    void clearInput() override;
    void send(const QByteArray& frame, int delayAfterMs, const QByteArray& supersedeKey = {}) override;
    void finish() override;
    void setWholeFrameHandOver(bool on) override;
    void setRdmMode(bool on) override;

private:
    QThread* thread_;
    CComLink* link_;
    bool finished_ = false;
};
