/*
 * Checks a configuration package and picks the packets of one part out of it. The device's read
 * position is the only state: validate puts it back to the start, and each call of
 * nextPacketOfPart goes on from where the last one stopped. A caller that changes to another part
 * has to seek back itself.
 */
#include "vantor/transfer/config_package.h"

#include "vantor/transfer/transfer_frames.h"

namespace config_package {

namespace {
constexpr int kDerivedPart = 5;
constexpr int kDerivedFirst = 20;
constexpr int kDerivedLast = 36;
}  // namespace

std::vector<int> partsForSelection(int selection)
{
    switch (selection) {
    case 0: return {1, 6};
    case 1: return {2};
    case 2: return {3, 5};
    case 3: return {1, 2, 3, 6, 5};
    default: return {};
    }
}

bool validate(QIODevice& device)
{
    using namespace data_packet;
    if (!device.seek(0))
        return false;
    const qint64 size = device.size();
    // An empty file or a broken length is refused before anything is read; two packets of 527
    // bytes must make exactly 1054.
    bool ok = size > 0 && size % kLength == 0;
    while (ok && !device.atEnd()) {
        const QByteArray record = device.read(kLength);
        ok = record.size() == kLength && record.left(4) == configMagicStored()
             && readField(record, family) == 0x80 && record.mid(kTrailerOffset, 3) == trailer();
        const std::uint32_t part = readField(record, fileNo);
        // Keeps an earlier failure from being overwritten by a valid part number.
        ok = ok && (part == 1 || part == 2 || part == 3 || part == 6);
    }
    device.seek(0);
    return ok;
}

std::optional<QByteArray> nextPacketOfPart(QIODevice& device, int part)
{
    using namespace data_packet;
    for (;;) {
        if (device.size() - device.pos() < kLength)
            return std::nullopt;
        QByteArray record = device.read(kLength);
        if (record.size() != kLength)
            return std::nullopt;
        const int recordPart = int(readField(record, fileNo));
        const int number = int(readField(record, packetNo));
        if (part == kDerivedPart) {
            if (recordPart == 1 && number >= kDerivedFirst && number <= kDerivedLast) {
                // Only the copy in memory is relabelled, the file stays as it is. Stored packet 20
                // becomes packet 1 of part 5, and 36 becomes 17.
                writeField(record, fileNo, kDerivedPart);
                writeField(record, packetNo, std::uint32_t(number - (kDerivedFirst - 1)));
                return record;
            }
        } else if (recordPart == part) {
            return record;
        }
    }
}

}  // namespace config_package
