#pragma once
#include <QByteArray>
#include <QString>

#include <cstdint>

namespace roomsim {
class CommandRegistry;
struct ControllerState;

// The air conditioner: its settings (how the unit is driven, what it does at power-on) and the
// live state of unit 1, which the controller reports in 9-byte status frames.
void installAirConditionerModule(CommandRegistry& registry);

namespace air_conditioner {
// Stored records: the settings as bytes 8 to 18 of the settings frame, and the live state as
// mode, fan speed, room temperature, set temperature, exhaust.
QString settingsRecord();
QString liveRecord();
// The live state, factory values where nothing is stored.
QByteArray live(const ControllerState& state);
// The room warms or cools: the sensor of unit 1 now reads `degrees`.
void setRoomTemperature(ControllerState& state, std::uint8_t degrees);
// The status frame of unit 1 as the controller holds it now.
QByteArray liveStatusFrame(const ControllerState& state);
}  // namespace air_conditioner

}  // namespace roomsim
