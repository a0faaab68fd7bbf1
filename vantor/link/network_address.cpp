/*
 * Turns the text of a port box entry into a host and port, and builds such texts again.
 */
#include "vantor/link/network_address.h"

#include <QRegularExpression>

namespace network_address {

std::optional<Address> parse(const QString& text)
{
    QString t = text.trimmed();
    // "name (host:port)": the address is what the brackets hold.
    static const QRegularExpression named(QStringLiteral("^.*\\(([^()]+)\\)$"));
    // "hall (node:4001)" continues as "node:4001"; text without closing brackets at its end is
    // taken whole.
    if (const auto m = named.match(t); m.hasMatch())
        t = m.captured(1).trimmed();
    static const QRegularExpression plain(QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9._-]+):([0-9]{1,5})$"));
    const auto m = plain.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    QString host = m.captured(1);
    // The host is kept without brackets, "[::1]:23" giving "::1"; format() puts them back when it
    // sees a colon.
    if (host.startsWith(QLatin1Char('[')))
        host = host.mid(1, host.size() - 2);
    // At most five digits get here, so toInt() cannot overflow; 70000 fits the pattern but fails
    // the range.
    const int port = m.captured(2).toInt();
    if (host.isEmpty() || port < 1 || port > 65535)
        return std::nullopt;
    return Address{host, quint16(port)};
}

QString format(const Address& address)
{
    const QString host = address.host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(address.host)
                                                                  : address.host;
    return QStringLiteral("%1:%2").arg(host).arg(address.port);
}

QString entry(const QString& name, const QString& address)
{
    const QString n = name.trimmed();
    return n.isEmpty() ? address.trimmed() : QStringLiteral("%1 (%2)").arg(n, address.trimmed());
}

}  // namespace network_address
