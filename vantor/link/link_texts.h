#pragma once
#include <QString>

// What the view and the progress dialog show about the link.
namespace link_texts {

inline QString noticeCaption() { return QStringLiteral("提示"); }
inline QString openFailed() { return QStringLiteral("串口打开失败！"); }
inline QString connectOperation() { return QStringLiteral("串口连接"); }
// With the port's name.
inline QString connecting(const QString& port) { return QStringLiteral("正在连接%1，请稍后...").arg(port); }
inline QString connectFailed() { return QStringLiteral("串口连接失败"); }
inline QString restarting() { return QStringLiteral("设备正在重启，请重新连接。"); }
inline QString linkLost() { return QStringLiteral("设备连接已断开，请重新连接。"); }

}  // namespace link_texts
