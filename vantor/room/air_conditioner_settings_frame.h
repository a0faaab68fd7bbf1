#pragma once
#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>

// The air conditioner's settings record (command 0x63, sub-command 2, 20 bytes). A write carries
// one field and zero in all others, which the controller keeps as they are; the answer carries
// them all.
namespace air_conditioner_settings {

enum class Field {
    FanType,
    PowerOnDefaults,            // 1 on, 2 off; 3 in a write restores the factory settings
    CentralMode,
    PanelTemperatureSource,     // 1 the panel's sensor, 2 the unit's
    Rs485Address,
    DefaultMode,
    DefaultFanSpeed,
    DefaultSetTemperature,
    DefaultCurrentTemperature,
    DefaultExhaust,
};
inline constexpr int kFieldCount = 10;

struct FieldLayout {
    Field field;
    int offset;
    std::uint8_t lowest;   // the range an answer may carry; anything else leaves the control as it is
    std::uint8_t highest;
};
const std::array<FieldLayout, kFieldCount>& fields();
const FieldLayout& layoutOf(Field field);

inline constexpr std::uint8_t kCommand = 0x63;
inline constexpr std::uint8_t kSubCommand = 0x02;
inline constexpr int kLength = 20;

QByteArray readRequest(std::uint8_t model);
QByteArray write(std::uint8_t model, Field field, std::uint8_t value);
// Names the one field a write carries, so a newer write of it replaces one still queued.
QByteArray supersedeKey(Field field);

// An answer's fields; a field outside its range is absent.
struct Settings {
    std::array<std::optional<std::uint8_t>, kFieldCount> values{};
    std::optional<std::uint8_t> value(Field field) const { return values[std::size_t(field)]; }
};
// Nothing when the frame is not a settings answer.
std::optional<Settings> decode(const QByteArray& frame);

}  // namespace air_conditioner_settings
