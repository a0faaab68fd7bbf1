/*
 * Turns a failed serial open into one line for the installer: the port error and an access check
 * on the device file choose a reason, and the reason chooses the remedy text.
 */
#include "vantor/link/open_failure.h"

#include "vantor/link/link_texts.h"

#include <QFile>

#include <unistd.h>

namespace open_failure {

Reason classify(QSerialPort::SerialPortError error, bool deviceAccessible)
{
    if (error != QSerialPort::PermissionError)
        return Reason::Other;
    return deviceAccessible ? Reason::Busy : Reason::NoPermission;
}

QString message(Reason reason)
{
    switch (reason) {
    case Reason::NoPermission:
        return link_texts::openFailed()
               + QStringLiteral("没有使用该串口的权限：请把当前用户加入 dialout 组（sudo usermod -aG dialout $USER），"
                                "然后注销并重新登录。");
    case Reason::Busy:
        return link_texts::openFailed() + QStringLiteral("该串口正被其他程序占用：请关闭占用它的程序后再连接。");
    case Reason::Other:
        break;
    }
    return link_texts::openFailed();
}

bool deviceAccessible(const QString& portPath)
{
    // `ttyUSB0` is checked as `/dev/ttyUSB0`, while a name containing a slash is checked as given.
    const QString path = portPath.contains(QLatin1Char('/')) ? portPath : QStringLiteral("/dev/") + portPath;
    // Both rights are required; read access alone counts as not accessible.
    return ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0;
}

}  // namespace open_failure
