/*
 * Reads and patches single bytes of a light record and builds the frames that request or write
 * one. Field access runs through offsetOf, which takes the base from kLayout and moves the
 * switched states by the dimmable count, so the same count must be passed for reading and writing.
 * setValue changes the stored bytes only; writeFrame puts head, scene and checksum on a copy and
 * leaves the record as it was.
 */
#include "vantor/scene/light_scene_record.h"

#include "common/controller_protocol.h"
#include "vantor/link/command_frame.h"

namespace {

enum class Count { One, Dimmable, Switched };

struct FieldLayout {
    LightField field;
    int base;
    bool shiftedByDimmable;  // sits after the D dimmable state bytes
    Count count;
    std::uint8_t minValue;
    std::uint8_t maxValue;
};

// The record's fields, once. Bytes not listed are kept as received.
constexpr FieldLayout kLayout[] = {
    {LightField::Scene, 4, false, Count::One, 0, 36},
    {LightField::SwitchMode, 5, false, Count::One, 0, 1},
    {LightField::BrightnessMode, 6, false, Count::One, 0, 1},
    {LightField::GlobalBrightness, 7, false, Count::One, 0, 100},
    {LightField::DimmableState, 8, false, Count::Dimmable, kCircuitOn, kCircuitHold},
    {LightField::SwitchedState, 8, true, Count::Switched, kCircuitOn, kCircuitHold},
    {LightField::DimmableBrightness, 20, false, Count::Dimmable, 0, 100},
};

// A field without a row in kLayout would reach Q_UNREACHABLE, which is undefined behaviour, so a
// new enumerator needs its row as well.
const FieldLayout& layoutOf(LightField field)
{
    for (const FieldLayout& layout : kLayout)
        if (layout.field == field)
            return layout;
    Q_UNREACHABLE();
}

// With four dimmable circuits the switched states fill bytes 12 to 19 and end right before the
// brightness bytes at 20; a fifth would push them into those.
int clampedDimmable(int dimmableCount)
{
    return qBound(0, dimmableCount, 4);
}

}  // namespace

LightSceneRecord::LightSceneRecord() : bytes_(kSize, '\0')
{
    bytes_[0] = char(0xFA);
    bytes_[1] = char(kSize);
    bytes_[2] = char(kWriteCommand);
    bytes_[kSize - 1] = char(controller_protocol::checksum(bytes_, kSize - 1));
}

// Head and checksum are taken as they come. The padding to full size is what lets value() and
// setValue() index without a length check.
LightSceneRecord LightSceneRecord::fromBytes(const QByteArray& bytes)
{
    LightSceneRecord record;
    record.bytes_ = bytes.left(kSize);
    if (record.bytes_.size() < kSize)
        record.bytes_.append(QByteArray(kSize - record.bytes_.size(), '\0'));
    return record;
}

int LightSceneRecord::instanceCount(LightField field, int dimmableCount)
{
    switch (layoutOf(field).count) {
    case Count::One: return 1;
    case Count::Dimmable: return clampedDimmable(dimmableCount);
    case Count::Switched: return 8;
    }
    return 0;
}

// SwitchedState index 2 with three dimmable circuits gives 8 + 3 + 2 = 13; DimmableState index 3
// with the same count gives nothing.
std::optional<int> LightSceneRecord::offsetOf(LightField field, int index, int dimmableCount)
{
    if (index < 0 || index >= instanceCount(field, dimmableCount))
        return std::nullopt;
    const FieldLayout& layout = layoutOf(field);
    return layout.base + (layout.shiftedByDimmable ? clampedDimmable(dimmableCount) : 0) + index;
}

// Circuit states accept 10 to 12 only, so the zeros of a fresh or padded record do not count as
// valid states.
bool LightSceneRecord::isValid(LightField field, std::uint8_t value)
{
    const FieldLayout& layout = layoutOf(field);
    return value >= layout.minValue && value <= layout.maxValue;
}

std::optional<std::uint8_t> LightSceneRecord::value(LightField field, int index, int dimmableCount) const
{
    const std::optional<int> offset = offsetOf(field, index, dimmableCount);
    if (!offset)
        return std::nullopt;
    return std::uint8_t(bytes_.at(*offset));
}

// The value is stored without a range check, and the checksum byte is not updated until
// writeFrame.
bool LightSceneRecord::setValue(LightField field, int index, int dimmableCount, std::uint8_t value)
{
    const std::optional<int> offset = offsetOf(field, index, dimmableCount);
    if (!offset)
        return false;
    bytes_[*offset] = char(value);
    return true;
}

QByteArray LightSceneRecord::writeFrame(std::uint8_t modelCode, int scene) const
{
    QByteArray frame = bytes_;
    frame[0] = char(0xFA);
    frame[1] = char(kSize);
    frame[2] = char(kWriteCommand);
    frame[3] = char(modelCode);
    // Scene has one instance and does not shift, so the offset exists even with a count of 0.
    frame[*offsetOf(LightField::Scene, 0, 0)] = char(scene);
    // Has to follow the other assignments, because it sums up the bytes they change.
    frame[kSize - 1] = char(controller_protocol::checksum(frame, kSize - 1));
    return frame;
}

QByteArray LightSceneRecord::readRequest(std::uint8_t modelCode, int scene)
{
    CommandFrame frame(kReadRequestSize, kReadCommand, modelCode, std::uint8_t(scene));
    return frame.finish();
}
