#pragma once
#include "vantor/link/line_port.h"
#include "vantor/link/rfc2217_codec.h"

class QTcpSocket;

// A controller behind a serial device server that speaks RFC 2217: a TCP connection with Telnet
// negotiation, the line set (rate, 8 data bits, no parity, one stop bit) and changed through the
// server, data escaped both ways. Modem-control acknowledgements are never waited for (some
// servers send none); only the COM port option itself must be agreed before the line counts as
// open. The connection dropping is the port going away.
class NetworkLinePort : public LinePort {
    Q_OBJECT
public:
    static constexpr int kConnectTimeoutMs = 5000;
    static constexpr int kNegotiationTimeoutMs = 3000;

    explicit NetworkLinePort(QObject* parent = nullptr);

    // `name`: an address network_address::parse takes.
    bool open(const QString& name, quint32 baudRate) override;
    void close() override;
    bool isOpen() const override { return open_; }
    bool setBaudRate(quint32 baudRate) override;
    qint64 write(const QByteArray& bytes) override;
    void waitUntilWritten(int boundMs) override;
    qint64 bytesAvailable() const override { return input_.size(); }
    QByteArray peek(qint64 maxSize) override { return input_.left(maxSize); }
    QByteArray read(qint64 maxSize) override;
    void clearInput() override { input_.clear(); }

private:
    void takeIncoming();
    void abandon();

    QTcpSocket* socket_;
    rfc2217::TelnetClient telnet_;
    QByteArray input_;
    bool open_ = false;
    bool closing_ = false;
};
