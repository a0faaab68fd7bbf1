#pragma once
#include "vantor/link/field_table.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <set>

// Group frame, command 0x60 sub-command 2, 40 bytes, the same layout in both directions.
namespace group_frame {
inline constexpr int kLength = 40;
inline constexpr std::uint8_t kCommand = 0x60;
inline constexpr std::uint8_t kSubCommand = 0x02;
inline constexpr Field action{5, 1};
inline constexpr Field one{6, 1};
inline constexpr Field groupNo{8, 1};
inline constexpr Field enabled{9, 1};
inline constexpr int kBitmapOffset = 10;
inline constexpr int kBitmapBytes = 7;
inline constexpr int kBitmapLamps = kBitmapBytes * 8;  // lamps 1..56
inline constexpr Field nameLength{17, 1};
inline constexpr int kNameOffset = 18;
inline constexpr int kNameBytes = 16;
}  // namespace group_frame

// One group as the frame carries it.
struct GroupValues {
    int groupNo = 0;
    bool enabled = true;
    std::set<int> lamps;  // 1..56; others are left out on the wire
    QString name;         // at most 16 GBK bytes go on the wire

    bool operator==(const GroupValues&) const = default;
};

std::optional<GroupValues> decodeGroup(const QByteArray& frame);

// The seven bitmap bytes: lamp 1 is the top bit of the first byte.
QByteArray groupBitmap(const std::set<int>& lamps);
QByteArray groupReadRequest(std::uint8_t modelCode, int groupNo);
QByteArray groupWrite(std::uint8_t modelCode, const GroupValues& group);
QByteArray groupDeleteOne(std::uint8_t modelCode, int groupNo);
QByteArray groupDeleteAll(std::uint8_t modelCode);
// What the controller keeps of a write: the values as they travel.
GroupValues groupAsSent(const GroupValues& group);
