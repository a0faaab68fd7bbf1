#pragma once
#include <QSerialPort>
#include <QString>

// Why a serial port would not open, told to the installer with what to do about it.
namespace open_failure {

enum class Reason {
    Other,
    NoPermission,  // the user may not read and write the device (not in its group)
    Busy,          // another program holds the port
};

// The serial port reports a lack of permission both for a device file the user may not open
// and for a port that another program has locked; only the device file's own mode tells them
// apart.
Reason classify(QSerialPort::SerialPortError error, bool deviceAccessible);

// "串口打开失败！" with the reason and the remedy, one line.
QString message(Reason reason);

// Whether this process may read and write `portPath` (a name without a folder is taken from
// /dev, as the serial port does).
bool deviceAccessible(const QString& portPath);

}  // namespace open_failure
