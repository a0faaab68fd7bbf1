#pragma once
#include "vantor/link/link_transport.h"

#include <QString>

#include <memory>

// The link's transport: the serial port, or for a while a stand-in controller in its place
// (模拟模式). The stand-in answers to one port name; opening any other name lets it go first,
// so "连  接" to a real port always reaches the port.
class StandInSwitch : public LinkTransport {
    Q_OBJECT
public:
    explicit StandInSwitch(std::unique_ptr<LinkTransport> port, QObject* parent = nullptr);
    ~StandInSwitch() override;

    // Takes the place of the port under `portName` until removed; one in place already goes.
    void insert(std::unique_ptr<LinkTransport> standIn, const QString& portName);
    // Closes the stand-in (it keeps its data) and lets it go; the port is back.
    void remove();
    bool hasStandIn() const { return standIn_ != nullptr; }
    QString standInPortName() const { return standInName_; }

    void open(const QString& portName, quint32 baudRate) override;
    void close() override;
    void setBaudRate(quint32 baudRate) override;
    void clearInput() override;
    void finish() override;
    void send(const QByteArray& frame, int delayAfterMs, const QByteArray& supersedeKey = {}) override;
    void setWholeFrameHandOver(bool on) override;
    void setRdmMode(bool on) override;

signals:
    // The stand-in was let go of (removed, or another port was opened).
    void standInLeft();

private:
    LinkTransport& active() { return standIn_ ? *standIn_ : *port_; }
    void relay(LinkTransport* from);

    std::unique_ptr<LinkTransport> port_;
    LinkTransport* standIn_ = nullptr;  // owned; deleted later, never inside its own signal
    QString standInName_;
    bool wholeFrameHandOver_ = true;
    bool rdmMode_ = false;
};
