#pragma once
#include "vantor/plate/slot_list.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

// The colour plate (0x21, 0x22) and pattern wheel (0x41, 0x42) records of a block, 32 bytes.
// Both carry the same fields; the colour plate's sit two bytes later.
namespace plate_record {

using slot_list::Kind;

inline constexpr int kLength = 32;
inline constexpr std::uint8_t kCommand = 0x61;

enum class Field { Enable, Effect, Order, Split, SplitReverse, SwitchSpeed, TimeDifference };

enum Action : std::uint8_t { Read = 0, Write = 1, PreviewStart = 2, PreviewStop = 3 };

struct Address {
    int mode = 0;
    int group = 0;
    int block = 0;
    bool operator==(const Address&) const = default;
};

std::uint8_t subCommand(Kind kind, int which);
// The frame byte of a field (the first of the two time-difference bytes).
int offsetOf(Kind kind, Field field);

// What a tab shows before any answer: "不拆分", "顺序", effect "无".
QByteArray initialRecord(Kind kind);
// The field when it is a value its control can show; nothing otherwise.
std::optional<int> value(const QByteArray& record, Kind kind, Field field);
void set(QByteArray& record, Kind kind, Field field, int value);

// The whole frame for the block with `action`, every field from the record, checksum last.
QByteArray frame(const QByteArray& record, Kind kind, int which, std::uint8_t model, const Address& address,
                 Action action);

// The block an answer is of, when it is an answer of this kind and plate.
std::optional<Address> addressOf(const QByteArray& answer, Kind kind, int which);

}  // namespace plate_record
