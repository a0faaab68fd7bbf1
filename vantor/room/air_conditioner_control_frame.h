#pragma once
#include <QByteArray>

#include <cstdint>

// Live control of the air conditioner (command 0x63, sub-command 1, 20 bytes). A write
// addresses the first unit and carries one field, zero in the others.
namespace air_conditioner_control {

enum class Field { Mode, FanSpeed, SetTemperature, Exhaust };

inline constexpr std::uint8_t kCommand = 0x63;
inline constexpr std::uint8_t kSubCommand = 0x01;
inline constexpr int kLength = 20;

int offset(Field field);
QByteArray readRequest(std::uint8_t model);
QByteArray write(std::uint8_t model, Field field, std::uint8_t value);
QByteArray supersedeKey(Field field);

}  // namespace air_conditioner_control
