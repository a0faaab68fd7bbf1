#pragma once
#include <QString>

#include <optional>

// A controller behind a serial device server, named in the port box or "IP地址:" as
// `host:port`, `[v6 address]:port` or `name (host:port)` (how saved network controllers are
// listed beside the serial ports).
namespace network_address {

struct Address {
    QString host;
    quint16 port = 0;
    bool operator==(const Address&) const = default;
};

// Nothing when the text is no network address (a serial port name, an empty text, a port out of
// 1..65535).
std::optional<Address> parse(const QString& text);
// `host:port`, brackets round an IPv6 address.
QString format(const Address& address);
// The entry of a saved controller in the port box.
QString entry(const QString& name, const QString& address);

}  // namespace network_address
