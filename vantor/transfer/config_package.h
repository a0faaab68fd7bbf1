#pragma once
#include <QByteArray>
#include <QIODevice>

#include <optional>
#include <vector>

// The configuration package (.kvo): stored 527-byte configuration packets, parts 1, 2, 3 and 6.
namespace config_package {

// Parts sent for a configuration selection (0 lights, 1 air conditioner, 2 central control,
// 3 all). Part 5 is made of the stored packets 20-36 of part 1.
std::vector<int> partsForSelection(int selection);

// Every record is a whole stored packet: AA FF FF AA, byte 6 = 0x80, trailer FF 88 89, part
// 1, 2, 3 or 6; at least one record; no loose bytes at the end. Leaves the device at its start.
bool validate(QIODevice& device);

// Reads from the current position to the next stored packet of `part` (for part 5: a packet of
// part 1 numbered 20-36, relabelled as part 5, packet n - 19).
std::optional<QByteArray> nextPacketOfPart(QIODevice& device, int part);

}  // namespace config_package
