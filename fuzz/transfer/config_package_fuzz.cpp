// Arbitrary bytes as a configuration package: validation and the part scan must stay in bounds
// and hand out only whole 527-byte packets.
#include "vantor/transfer/config_package.h"
#include "vantor/transfer/transfer_frames.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    config_package::validate(buffer);
    for (int part : {1, 2, 3, 5, 6}) {
        buffer.seek(0);
        while (std::optional<QByteArray> packet = config_package::nextPacketOfPart(buffer, part)) {
            if (packet->size() != data_packet::kLength || readField(*packet, data_packet::fileNo) != std::uint32_t(part))
                __builtin_trap();
            configPacketToSend(*packet, 0xB3);
        }
    }
    return 0;
}
