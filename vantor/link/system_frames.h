#pragma once
#include "common/controller_protocol.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

// The frames that belong to the link itself: connection, the system commands (0x64) and the
// key shapes without a checksum. Pages build their own payloads with CommandFrame; these are
// the ones several places share.
namespace system_frames {

// Pauses (ms) a sender leaves after each command so the controller keeps pace.
inline constexpr int kShortDelayMs = 50;
inline constexpr int kNormalDelayMs = 100;

// The guard of format, end-of-dimming and farewell. `fromSetting` reads the "GuardValue"
// setting (eight hex digits, e.g. "4B564C47"); anything else gives the default.
controller_protocol::GuardValue guardFromSetting(const QVariant& setting);

// FA 0A C9 00 .. CD; sent before the model code is known.
QByteArray connectionRequest();

// 0x64 sub-command 0x01.
QByteArray sceneFunctionRead(std::uint8_t model, std::uint8_t scene);
// 0x64 sub-command 0x02.
QByteArray centralControlRead(std::uint8_t model);
// 0x64 sub-command 0x03.
QByteArray serialRateRead(std::uint8_t model);
// The switch to 57600 before a transfer and after a connection: 5 = 1, 6 = A5, 7..12 = FF.
QByteArray rateSwitchRequest(std::uint8_t model);
// 0x64 sub-command 0x04.
QByteArray keepAlivePoll(std::uint8_t model);
// Guarded: 0x64 sub-commands 0x08, 0x0C.
QByteArray formatAll(std::uint8_t model, const controller_protocol::GuardValue& guard);
QByteArray farewell(std::uint8_t model, const controller_protocol::GuardValue& guard);
// Guarded: 0x64 sub-command 0x09, the end of the dimming settings.
QByteArray endDimming(std::uint8_t model, const controller_protocol::GuardValue& guard);
// 0x64 sub-command 0x0B.
QByteArray restartController(std::uint8_t model);

// FB key C0.
QByteArray keyPress(std::uint8_t keyCode);
// FB 19 B0 (first) or FB 19 B1.
QByteArray keyPair(bool second);

}  // namespace system_frames

namespace controller_codes {

// The name shown for a model code; empty for an unknown code.
QString modelName(std::uint8_t modelCode);
// 4800 for 0x48, 57600 for 0xA5, ...; 0 for an unknown code.
quint32 baudRateForCode(std::uint8_t code);
// The inverse; nullopt for a rate without a code.
std::optional<std::uint8_t> codeForBaudRate(quint32 rate);

inline constexpr std::uint8_t kRate57600 = 0xA5;
inline constexpr std::uint8_t kRate4800 = 0x48;
inline constexpr std::uint8_t kRate9600 = 0x96;

}  // namespace controller_codes
