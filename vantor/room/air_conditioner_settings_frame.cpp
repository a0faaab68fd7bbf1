/*
 * Builds and reads the 20-byte settings record from one table of byte offsets and accepted ranges.
 * A write looks up its field's offset, places one value and is sealed with a checksum; decoding
 * walks the same table and keeps the values in range. The table is indexed by the enum's value, so
 * its rows must stay in the order of Field.
 */
#include "vantor/room/air_conditioner_settings_frame.h"

#include "common/controller_protocol.h"
#include "vantor/room/air_conditioner_codes.h"

namespace air_conditioner_settings {

namespace {
namespace codes = air_conditioner_codes;

constexpr int kActionByte = 5;
constexpr int kUnitsByte = 6;
constexpr int kRecordByte = 7;
constexpr std::uint8_t kAllUnits = 0xFF;
constexpr std::uint8_t kRecord = 0x02;

std::uint8_t at(const QByteArray& frame, int index)
{
    // A plain char may be signed, and then 0xFD would compare as -3.
    return std::uint8_t(frame.at(index));
}

QByteArray frame(std::uint8_t model, std::uint8_t action)
{
    QByteArray bytes(kLength, '\0');
    bytes[0] = char(0xFA);
    bytes[1] = char(kLength);
    bytes[2] = char(kCommand);
    bytes[3] = char(model);
    bytes[4] = char(kSubCommand);
    bytes[kActionByte] = char(action);
    bytes[kUnitsByte] = char(kAllUnits);
    bytes[kRecordByte] = char(kRecord);
    return bytes;
}

QByteArray sealed(QByteArray bytes)
{
    // Covers the first 19 bytes, so it has to be the last step of building a frame.
    bytes[kLength - 1] = char(controller_protocol::checksum(bytes, kLength - 1));
    return bytes;
}
}  // namespace

const std::array<FieldLayout, kFieldCount>& fields()
{
    // The fan speed range ends at 0x8A + 5 - 1 = 0x8E. The power-on defaults end at 2, so the
    // restore value 3 is not accepted from an answer.
    static const std::array<FieldLayout, kFieldCount> table{{
        {Field::FanType, 8, 1, codes::kFanTypeCount},
        {Field::PowerOnDefaults, 9, codes::kDefaultsOn, codes::kDefaultsOff},
        {Field::CentralMode, 10, 1, codes::kCentralModeCount},
        {Field::PanelTemperatureSource, 11, codes::kPanelSensor, codes::kUnitSensor},
        {Field::Rs485Address, 12, 1, codes::kAddressCount},
        {Field::DefaultMode, 13, codes::kCooling, codes::kFanOnly},
        {Field::DefaultFanSpeed, 14, codes::kFirstFanSpeed, codes::kFirstFanSpeed + codes::kFanSpeedCount - 1},
        {Field::DefaultSetTemperature, 15, codes::kLowestTemperature, codes::kHighestTemperature},
        {Field::DefaultCurrentTemperature, 16, codes::kLowestTemperature, codes::kHighestTemperature},
        {Field::DefaultExhaust, 17, codes::kExhaustOn, codes::kExhaustOff},
    }};
    return table;
}

const FieldLayout& layoutOf(Field field)
{
    return fields()[std::size_t(field)];
}

QByteArray readRequest(std::uint8_t model)
{
    return sealed(frame(model, 0));
}

QByteArray write(std::uint8_t model, Field field, std::uint8_t value)
{
    QByteArray bytes = frame(model, 1);
    // The value is not held against the table's range, because the restore value 3 lies above it.
    bytes[layoutOf(field).offset] = char(value);
    return sealed(bytes);
}

QByteArray supersedeKey(Field field)
{
    // Live control also uses offset 8, for the mode; the differing prefix keeps that write and the
    // fan type's from sharing a key.
    return QByteArrayLiteral("air-conditioner-settings/") + QByteArray::number(layoutOf(field).offset);
}

std::optional<Settings> decode(const QByteArray& frame)
{
    // The size comes first, since at() needs a valid index. Live control has the same command
    // byte, so the sub-command tells the two apart.
    if (frame.size() < kLength || at(frame, 0) != 0xFD || at(frame, 2) != kCommand || at(frame, 4) != kSubCommand)
        return std::nullopt;
    Settings settings;
    for (const FieldLayout& field : fields()) {
        const std::uint8_t value = at(frame, field.offset);
        // An address byte of 0 stays absent, while 255 is kept.
        if (value >= field.lowest && value <= field.highest)
            settings.values[std::size_t(field.field)] = value;
    }
    return settings;
}

}  // namespace air_conditioner_settings
