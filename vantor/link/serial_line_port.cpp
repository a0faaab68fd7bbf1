#include "vantor/link/serial_line_port.h"

#include "vantor/link/link_texts.h"
#include "vantor/link/open_failure.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QThread>

#include <sys/ioctl.h>
#include <termios.h>

namespace {

// Waits, bounded, until the driver has put every byte written on the line: closing earlier can
// cut the farewell short on adapters that flush at close.
void waitForDriverOutput(const QSerialPort& port, int boundMs)
{
    const int fd = int(port.handle());
    QElapsedTimer waited;
    waited.start();
    int pending = 0;
    while (fd >= 0 && ::ioctl(fd, TIOCOUTQ, &pending) == 0 && pending > 0 && waited.elapsed() < boundMs)
        QThread::msleep(2);
}

constexpr int kFinalWriteWaitMs = 500;

}  // namespace

SerialLinePort::SerialLinePort(QObject* parent) : LinePort(parent), port_(new QSerialPort(this))
{
    connect(port_, &QSerialPort::readyRead, this, &LinePort::readyRead);
    connect(port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // A terminal that has been hung up or unplugged fails every read (EIO), which the serial
        // port reports as a read error or, for some errors, as a resource error.
        const bool gone = error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
        if (!gone || !port_->isOpen() || closing_)
            return;
        const QString reason = port_->errorString();
        close();
        emit lost(reason);
    });
}

bool SerialLinePort::open(const QString& name, quint32 baudRate)
{
    port_->setPortName(name);
    port_->setBaudRate(qint32(baudRate));
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    setFailure({}, {});
    if (!port_->open(QIODevice::ReadWrite)) {
        const bool accessible = accessCheck_ ? accessCheck_(name) : open_failure::deviceAccessible(name);
        setFailure(open_failure::message(open_failure::classify(port_->error(), accessible)), port_->errorString());
        return false;
    }
    // Settings may be refused after opening on some drivers; a port we cannot set up is no link.
    if (!port_->setBaudRate(qint32(baudRate)) || !port_->setDataBits(QSerialPort::Data8) ||
        !port_->setParity(QSerialPort::NoParity) || !port_->setStopBits(QSerialPort::OneStop)) {
        setFailure(link_texts::openFailed(), port_->errorString());
        port_->close();
        return false;
    }
    port_->clear(QSerialPort::AllDirections);
    return true;
}

void SerialLinePort::close()
{
    if (!port_->isOpen() || closing_)
        return;
    // Flushing a port that has gone reports errors; they must not close it a second time.
    closing_ = true;
    if (port_->bytesToWrite() > 0)
        port_->waitForBytesWritten(kFinalWriteWaitMs);
    waitForDriverOutput(*port_, kFinalWriteWaitMs);
    // Only the input: flushing the output would throw away a farewell still in the driver.
    port_->clear(QSerialPort::Input);
    port_->close();
    closing_ = false;
}

bool SerialLinePort::isOpen() const { return port_->isOpen(); }

bool SerialLinePort::setBaudRate(quint32 baudRate) { return port_->setBaudRate(qint32(baudRate)); }

qint64 SerialLinePort::write(const QByteArray& bytes)
{
    if (!port_->isOpen() || bytes.isEmpty())
        return 0;
    const qint64 written = port_->write(bytes);
    // Into the driver now, not when the event loop next runs: the pacing hold that follows is
    // counted from here, and at the end of the program the port closes once the hold is over
    // (closing sets the line back to the settings found at open, under any byte not yet out).
    port_->flush();
    return written > 0 ? written : 0;
}

void SerialLinePort::waitUntilWritten(int boundMs)
{
    if (port_->isOpen())
        port_->waitForBytesWritten(boundMs);
}

qint64 SerialLinePort::bytesAvailable() const { return port_->bytesAvailable(); }
QByteArray SerialLinePort::peek(qint64 maxSize) { return port_->peek(maxSize); }
QByteArray SerialLinePort::read(qint64 maxSize) { return port_->read(maxSize); }

void SerialLinePort::clearInput()
{
    if (port_->isOpen())
        port_->clear(QSerialPort::Input);
}
