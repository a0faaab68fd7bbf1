#pragma once
#include "vantor/link/line_port.h"

#include <functional>

class QSerialPort;

// A serial port of the machine (or a simulator's pseudo-terminal).
class SerialLinePort : public LinePort {
    Q_OBJECT
public:
    explicit SerialLinePort(QObject* parent = nullptr);

    // Tells a port the user may not use from one another program holds; default: the device
    // file's mode.
    void setAccessCheck(std::function<bool(const QString& portName)> check) { accessCheck_ = std::move(check); }

    bool open(const QString& name, quint32 baudRate) override;
    void close() override;
    bool isOpen() const override;
    bool setBaudRate(quint32 baudRate) override;
    qint64 write(const QByteArray& bytes) override;
    void waitUntilWritten(int boundMs) override;
    qint64 bytesAvailable() const override;
    QByteArray peek(qint64 maxSize) override;
    QByteArray read(qint64 maxSize) override;
    void clearInput() override;

private:
    QSerialPort* port_;
    std::function<bool(const QString&)> accessCheck_;
    bool closing_ = false;
};
