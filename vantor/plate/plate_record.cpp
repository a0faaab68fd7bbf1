/*
 * Translates between the fields of a plate effect and their bytes in a 32-byte record. value() and
 * set() find a field through offsetOf() and share the limits of rangeOf(), but reading refuses a
 * value outside them while writing clamps it. frame() sets the field bytes behind a new header,
 * and addressOf() recognises an answer and names its block. Records and frames use the same byte
 * positions, so a received frame can be kept as a record.
 */
#include "vantor/plate/plate_record.h"

#include "vantor/link/command_frame.h"

#include <algorithm>

namespace plate_record {

namespace {
constexpr int kAction = 5;
constexpr int kMode = 7;
constexpr int kGroup = 8;
constexpr int kBlock = 9;
constexpr int kColourShift = 2;

struct Range {
    int min;
    int max;
};

Range rangeOf(Field field)
{
    switch (field) {
    case Field::Enable: return {0, 255};
    case Field::Effect: return {0, 3};
    case Field::Order: return {1, 2};
    case Field::Split: return {1, 3};
    case Field::SplitReverse: return {0, 1};
    case Field::SwitchSpeed: return {0, 100};
    case Field::TimeDifference: return {0, 600};
    }
    return {0, 0};
}
}  // namespace

std::uint8_t subCommand(Kind kind, int which)
{
    return std::uint8_t((kind == Kind::Colour ? 0x20 : 0x40) + std::clamp(which, 1, 2));
}

int offsetOf(Kind kind, Field field)
{
    // The order of the Field enum is the order of the bytes, so moving an entry changes the frame.
    // Enable is byte 12 for a pattern wheel and 14 for a colour plate; the time difference starts
    // at 18 or 20.
    return 12 + int(field) + (kind == Kind::Colour ? kColourShift : 0);
}

QByteArray initialRecord(Kind kind)
{
    QByteArray record(kLength, '\0');
    set(record, kind, Field::Split, 1);
    set(record, kind, Field::Order, 1);
    return record;
}

std::optional<int> value(const QByteArray& record, Kind kind, Field field)
{
    const int at = offsetOf(kind, field);
    // Two bytes are asked for whatever the field, which covers the second byte of the time
    // difference.
    if (record.size() < at + 2)
        return std::nullopt;
    int v = std::uint8_t(record[at]);
    if (field == Field::TimeDifference)
        v |= std::uint8_t(record[at + 1]) << 8;
    const Range range = rangeOf(field);
    if (v < range.min || v > range.max)
        return std::nullopt;
    return v;
}

void set(QByteArray& record, Kind kind, Field field, int v)
{
    const int at = offsetOf(kind, field);
    if (record.size() < at + 2)
        return;
    const Range range = rangeOf(field);
    v = std::clamp(v, range.min, range.max);
    // Low byte first: 600 is 0x0258 and is stored as 0x58, then 0x02.
    record[at] = char(v & 0xFF);
    if (field == Field::TimeDifference)
        record[at + 1] = char(v >> 8);
}

QByteArray frame(const QByteArray& record, Kind kind, int which, std::uint8_t model, const Address& address,
                 Action action)
{
    CommandFrame out(kLength, kCommand, model, subCommand(kind, which));
    out.set(kAction, action);
    out.set(kMode, std::uint8_t(address.mode));
    out.set(kGroup, std::uint8_t(address.group));
    out.set(kBlock, std::uint8_t(address.block));
    // Bytes 12 to 19 are copied for a pattern wheel, 14 to 21 for a colour plate. The header comes
    // from the arguments, so an old address or action in the record does not get into the frame.
    const int first = offsetOf(kind, Field::Enable);
    const int last = offsetOf(kind, Field::TimeDifference) + 1;
    for (int i = first; i <= last && i < record.size(); ++i)
        out.set(i, std::uint8_t(record[i]));
    return out.finish();
}

std::optional<Address> addressOf(const QByteArray& answer, Kind kind, int which)
{
    if (answer.size() < kLength || std::uint8_t(answer[4]) != subCommand(kind, which))
        return std::nullopt;
    return Address{std::uint8_t(answer[kMode]), std::uint8_t(answer[kGroup]), std::uint8_t(answer[kBlock])};
}

}  // namespace plate_record
