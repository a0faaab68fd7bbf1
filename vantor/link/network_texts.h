#pragma once
#include <QAbstractSocket>
#include <QString>

// What the installer is told when a controller on the network cannot be reached.
namespace network_texts {

inline QString badAddress(const QString& text)
{
    return QStringLiteral("网络地址“%1”无效：请输入“主机:端口”，例如 192.168.1.20:4001。").arg(text);
}
inline QString unresolvable(const QString& host)
{
    return QStringLiteral("找不到网络控制器“%1”：该名称无法解析，请检查地址或改用 IP 地址。").arg(host);
}
inline QString refused(const QString& address)
{
    return QStringLiteral("网络控制器 %1 拒绝连接：该端口上没有串口服务器，请检查端口号。").arg(address);
}
inline QString unreachable(const QString& address)
{
    return QStringLiteral("无法连接网络控制器 %1：主机不可达或没有响应，请检查网络和地址。").arg(address);
}
inline QString noComPortControl(const QString& address)
{
    return QStringLiteral("网络控制器 %1 不支持远程串口设置（RFC 2217），无法设置波特率：请在串口服务器上启用 RFC 2217。")
        .arg(address);
}
inline QString closedDuringSetUp(const QString& address)
{
    return QStringLiteral("网络控制器 %1 在建立连接时断开：串口服务器可能无法打开它的串口。").arg(address);
}
// Why the connection to `host` (`shown`: host:port) could not be made.
inline QString connectFailed(QAbstractSocket::SocketError error, const QString& host, const QString& shown)
{
    switch (error) {
    case QAbstractSocket::HostNotFoundError: return unresolvable(host);
    case QAbstractSocket::ConnectionRefusedError: return refused(shown);
    default: return unreachable(shown);
    }
}
inline QString connectionLost() { return QStringLiteral("网络连接已断开"); }

}  // namespace network_texts
