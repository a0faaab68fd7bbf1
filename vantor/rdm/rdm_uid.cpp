/*
 * Converts a UID to its dashed lowercase hexadecimal text and back.
 */
#include "vantor/rdm/rdm_uid.h"

#include <QStringList>

QString uidText(const RdmUid& uid)
{
    QStringList pairs;
    // Width 2 with a zero fill keeps the pairs even: 10 becomes "0a".
    for (std::uint8_t byte : uid)
        pairs << QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
    return pairs.join(QLatin1Char('-'));
}

std::optional<RdmUid> parseUidText(const QString& text)
{
    const QStringList pairs = text.split(QLatin1Char('-'));
    if (pairs.size() != 6)
        return std::nullopt;
    RdmUid uid{};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        const uint value = pairs[i].toUInt(&ok, 16);
        // The length is checked besides the number, since "1" parses but is no pair.
        if (!ok || pairs[i].size() != 2 || value > 0xFF)
            return std::nullopt;
        uid[std::size_t(i)] = std::uint8_t(value);
    }
    return uid;
}
