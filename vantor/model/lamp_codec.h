#pragma once
#include "vantor/link/field_table.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// Lamp frame, command 0x60 sub-command 1, 32 bytes, the same layout in both directions: the
// PC's writes, reads and deletes, and the controller's answers.
namespace lamp_frame {
inline constexpr int kLength = 32;
inline constexpr std::uint8_t kCommand = 0x60;
inline constexpr std::uint8_t kSubCommand = 0x01;
inline constexpr Field action{5, 1};
inline constexpr Field lampNo{6, 1};
inline constexpr Field enabled{7, 1};
inline constexpr Field dmxStart{8, 2};
inline constexpr Field channels{10, 1};
inline constexpr Field nameLength{11, 1};
inline constexpr int kNameOffset = 12;
inline constexpr int kNameBytes = 16;
inline constexpr Field librarySlot{28, 1};
}  // namespace lamp_frame

// One lamp as the frame carries it.
struct LampValues {
    int lampNo = 0;
    bool enabled = true;
    int dmxStart = 0;  // 0..65535
    int channels = 0;  // 0..255
    QString name;      // at most 16 GBK bytes go on the wire
    int librarySlot = 0;

    bool operator==(const LampValues&) const = default;
};

// The controller's answer; nullopt when the frame is too short.
std::optional<LampValues> decodeLamp(const QByteArray& frame);

QByteArray lampReadRequest(std::uint8_t modelCode, int lampNo);
// A write of the whole record; the name is cut to whole GBK bytes at 16.
QByteArray lampWrite(std::uint8_t modelCode, const LampValues& lamp);
QByteArray lampDeleteOne(std::uint8_t modelCode, int lampNo);
QByteArray lampDeleteAll(std::uint8_t modelCode);
// What the controller keeps of a write: the values as they travel (name cut to 16 bytes).
LampValues lampAsSent(const LampValues& lamp);
