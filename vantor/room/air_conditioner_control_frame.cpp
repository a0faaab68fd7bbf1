/*
 * Builds the 20-byte frames that read or change the live state: a common header, for a write the
 * unit and one value, and a checksum of the first 19 bytes in the last. Sealing comes last, since
 * a byte changed afterwards would no longer match the checksum.
 */
#include "vantor/room/air_conditioner_control_frame.h"

#include "common/controller_protocol.h"

namespace air_conditioner_control {

namespace {
constexpr int kActionByte = 5;
constexpr int kUnitByte = 6;
constexpr std::uint8_t kFirstUnit = 1;

QByteArray frame(std::uint8_t model, std::uint8_t action)
{
    QByteArray bytes(kLength, '\0');
    bytes[0] = char(0xFA);
    bytes[1] = char(kLength);
    bytes[2] = char(kCommand);
    bytes[3] = char(model);
    bytes[4] = char(kSubCommand);
    bytes[kActionByte] = char(action);
    return bytes;
}

QByteArray sealed(QByteArray bytes)
{
    bytes[kLength - 1] = char(controller_protocol::checksum(bytes, kLength - 1));
    return bytes;
}
}  // namespace

int offset(Field field)
{
    switch (field) {
    case Field::Mode: return 8;
    case Field::FanSpeed: return 9;
    case Field::SetTemperature: return 11;
    case Field::Exhaust: return 12;
    }
    return 8;
}

QByteArray readRequest(std::uint8_t model)
{
    // Action 0 reads and 1 writes; a read leaves the unit byte zero.
    return sealed(frame(model, 0));
}

QByteArray write(std::uint8_t model, Field field, std::uint8_t value)
{
    QByteArray bytes = frame(model, 1);
    bytes[kUnitByte] = char(kFirstUnit);
    bytes[offset(field)] = char(value);
    return sealed(bytes);
}

QByteArray supersedeKey(Field field)
{
    // Mode ends in 8 and fan speed in 9, so queued writes of different fields keep separate keys.
    return QByteArrayLiteral("air-conditioner-control/") + QByteArray::number(offset(field));
}

}  // namespace air_conditioner_control
