#pragma once
#include <QString>
#include <QStringList>

#include <cstdint>

// The values the air conditioner's frames carry, and the texts the page shows for them.
namespace air_conditioner_codes {

inline constexpr std::uint8_t kCooling = 0x6A;
inline constexpr std::uint8_t kHeating = 0x6B;
inline constexpr std::uint8_t kFanOnly = 0x6C;
inline constexpr int kModeCount = 3;

inline constexpr std::uint8_t kFirstFanSpeed = 0x8A;  // "1档"; then "2档", "3档", "自动", "关机"
inline constexpr int kFanSpeedCount = 5;

inline constexpr std::uint8_t kExhaustOn = 0x50;
inline constexpr std::uint8_t kExhaustOff = 0x51;

inline constexpr int kLowestTemperature = 12;
inline constexpr int kHighestTemperature = 36;

inline constexpr int kFanTypeCount = 3;          // 1 to 3
inline constexpr std::uint8_t kDefaultsOn = 1;
inline constexpr std::uint8_t kDefaultsOff = 2;
inline constexpr std::uint8_t kRestoreFactory = 3;
inline constexpr std::uint8_t kPanelSensor = 1;
inline constexpr std::uint8_t kUnitSensor = 2;
inline constexpr int kCentralModeCount = 255;    // 1 to 255
inline constexpr int kAddressCount = 255;        // 1 to 255

// Index 0..2 of "制冷", "制热", "送风"; -1 for any other code.
int modeIndex(std::uint8_t code);
std::uint8_t modeCode(int index);
QStringList modeTexts();

// Index 0..4 of "1档" .. "关机"; -1 for any other code.
int fanSpeedIndex(std::uint8_t code);
std::uint8_t fanSpeedCode(int index);
QStringList fanSpeedTexts();

bool isTemperature(int degrees);
QStringList temperatureTexts();  // "12" to "36"

QStringList fanTypeTexts();      // "单线阀", "双线阀", "双水管"

// The central air-conditioning protocols, "1(格力Z4835)" to "255"; the number each text starts
// with is the value sent.
QStringList centralModeTexts();
// The number at the start of an item's text; 0 when there is none.
int leadingNumber(const QString& text);

QStringList numberTexts(int first, int last);

}  // namespace air_conditioner_codes
