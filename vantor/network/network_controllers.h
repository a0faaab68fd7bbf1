#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QSettings;

// Controllers behind serial device servers that the installer saved under a name ("网络配置"),
// and the addresses typed into "IP地址:", newest first. Both live in the program's settings.
struct NetworkController {
    QString name;
    QString address;  // host:port
    bool operator==(const NetworkController&) const = default;
};

namespace network_controllers {

constexpr int kHistoryLength = 10;

QList<NetworkController> load(const QSettings& settings);
void store(QSettings& settings, const QList<NetworkController>& controllers);
// What the port box lists after the serial ports: "name (host:port)", which the link opens.
QStringList portEntries(const QList<NetworkController>& controllers);

QStringList loadHistory(const QSettings& settings);
void storeHistory(QSettings& settings, const QStringList& history);
// `address` first, once, the list cut to kHistoryLength.
QStringList remember(QStringList history, const QString& address);

// Empty when the entry is usable, else what to tell ("名称不能为空" and the like). `others` are
// the other saved entries: names must be unique.
QString problemWith(const NetworkController& controller, const QList<NetworkController>& others);

}  // namespace network_controllers
