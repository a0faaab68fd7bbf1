#pragma once
#include "common/controller_protocol.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

// The frames that belong to the link itself: connection, system commands (0x64), device
// information, the RDM mode switch and the two short shapes without a checksum. Pages build
// their own payloads with CommandFrame; these are the ones several places share.
namespace system_frames {

// Pauses (ms) a sender leaves after each command so the controller keeps pace.
inline constexpr int kShortDelayMs = 50;
inline constexpr int kNormalDelayMs = 100;
inline constexpr int kLongDelayMs = 150;

// The guard of format, end-of-dimming and farewell. `fromSetting` reads the "GuardValue"
// setting (eight hex digits, e.g. "4B564C47"); anything else gives the default.
controller_protocol::GuardValue guardFromSetting(const QVariant& setting);

// FA 0A C9 00 .. CD; sent before the model code is known.
QByteArray connectionRequest();
// FA 08 DB M 00 00 00 CS.
QByteArray deviceInformationRequest(std::uint8_t model);

// 0x64 sub-command 0x01.
QByteArray sceneFunctionRead(std::uint8_t model, std::uint8_t scene);
// `settings` are bytes 7 to 11 (at most 5 bytes taken).
QByteArray sceneFunctionWrite(std::uint8_t model, std::uint8_t scene, const QByteArray& settings);
// 0x64 sub-command 0x02.
QByteArray centralControlRead(std::uint8_t model);
// `settings` are bytes 6 to 10 (at most 5 bytes taken).
QByteArray centralControlWrite(std::uint8_t model, const QByteArray& settings);
// 0x64 sub-command 0x03.
QByteArray serialRateRead(std::uint8_t model);
// `parameters` are bytes 7 and following (at most 12 bytes taken).
QByteArray serialRateWrite(std::uint8_t model, std::uint8_t rateCode, const QByteArray& parameters);
// The switch to 57600 before a transfer and after a connection: 5 = 1, 6 = A5, 7..12 = FF.
QByteArray rateSwitchRequest(std::uint8_t model);
// 0x64 sub-command 0x04.
QByteArray keepAlivePoll(std::uint8_t model);
// 0x64 sub-command 0x05: `first`, `second` = bytes 6 and 7 (what to test).
QByteArray lightTest(std::uint8_t model, std::uint8_t first, std::uint8_t second, bool on);
// 0x64 sub-command 0x06 (64 bytes): one fixture slot 1..30; at most 32 channel values.
QByteArray effectChannelTestRead(std::uint8_t model, std::uint8_t slot);
QByteArray effectChannelTestWrite(std::uint8_t model, std::uint8_t slot, const QByteArray& values);
// 0x64 sub-command 0x07 (30 bytes): allSlots picks 6, else 5 for `slot`.
QByteArray effectChannelFill(std::uint8_t model, bool allSlots, std::uint8_t value, std::uint8_t slot);
// 0x64 sub-command 0xF6 (64 bytes): DMX page 1..26 of 20 channels (12 on page 26).
QByteArray dmxChannelTestRead(std::uint8_t model, std::uint8_t page);
QByteArray dmxChannelTestWrite(std::uint8_t model, std::uint8_t page, const QByteArray& values);
// 0x64 sub-command 0xF7 (30 bytes).
QByteArray dmxChannelFill(std::uint8_t model, bool allPages, std::uint8_t value, std::uint8_t page);
// Guarded: 0x64 sub-commands 0x08, 0x09, 0x0C.
QByteArray formatAll(std::uint8_t model, const controller_protocol::GuardValue& guard);
QByteArray endDimmingSetting(std::uint8_t model, const controller_protocol::GuardValue& guard);
QByteArray farewell(std::uint8_t model, const controller_protocol::GuardValue& guard);
// 0x64 sub-command 0x0B.
QByteArray restartController(std::uint8_t model);
// 0x60 sub-command 0x11: enter (F1) or leave (F0) RDM mode.
QByteArray rdmModeSwitch(std::uint8_t model, bool enter);

// FB key C0.
QByteArray keyPress(std::uint8_t keyCode);
// FB 19 B0 (first) or FB 19 B1.
QByteArray keyPair(bool second);
// EA 05 E1 index FF.
QByteArray centralControlTest(std::uint8_t codeIndex);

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
