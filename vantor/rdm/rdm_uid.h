#pragma once
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// A fixture's RDM UID as it goes on the line, manufacturer ID first.
using RdmUid = std::array<std::uint8_t, 6>;

// "01-a2-00-00-3c-0f".
QString uidText(const RdmUid& uid);
// The six hexadecimal pairs between "-"; nothing for any other text.
std::optional<RdmUid> parseUidText(const QString& text);
