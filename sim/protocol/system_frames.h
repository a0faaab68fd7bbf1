#pragma once
#include <QByteArray>

#include <cstdint>

// Frames the controller sends on its own initiative; shared by the system module and the
// simulator's on-demand reports.
namespace roomsim::system_frames {

inline constexpr std::uint8_t kSystemCommand = 0x64;
inline constexpr std::uint8_t kRestartSub = 0x0B;

QByteArray restartNotice(std::uint8_t model);
// 6-byte scene key report: FC key 00 00 B9 brightness.
QByteArray sceneKeyReport(std::uint8_t keyByte, std::uint8_t brightness);

struct AirConditionerStatus {
    std::uint8_t unit = 1;
    std::uint8_t mode = 1;
    std::uint8_t fanSpeed = 1;
    std::uint8_t roomTemperature = 26;
    std::uint8_t setTemperature = 24;
    std::uint8_t exhaustFan = 0x50;
};
// 9-byte status frame: CA unit 00 mode fan room set exhaust B9.
QByteArray airConditionerStatus(const AirConditionerStatus& status);

}  // namespace roomsim::system_frames
