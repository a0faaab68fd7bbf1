/*
 * Converts between a settings frame, the stored values and the entries of the combo boxes. One
 * table gives each field its frame byte, its highest plain value and whether hold is offered;
 * fromFrame and writeFrame both loop over it, so they agree on the bytes. Read requests and writes
 * start from the same base frame and differ in the action byte, and a write then adds the values.
 */
#include "vantor/scene/scene_function_settings.h"

#include "vantor/link/command_frame.h"
#include "vantor/link/field_table.h"

namespace {

struct FieldLayout {
    FunctionField field;
    Field at;
    std::uint8_t maxValue;
    bool hasHold;  // the value 172 is offered as "保持" after 0..max
};

constexpr Field kAction{5, 1};
constexpr Field kScene{6, 1};

// The settings' fields, once.
constexpr FieldLayout kLayout[] = {
    {FunctionField::BassMode, {7, 1}, 10, true},
    {FunctionField::EffectMode, {8, 1}, 16, true},
    {FunctionField::ShakeMode, {9, 1}, 2, true},
    {FunctionField::ShakeInterval, {10, 1}, 60, false},
    {FunctionField::ShakeContinuation, {11, 1}, 1, false},
};

// The enum value is used as the index, so the rows of kLayout must stand in the order of
// FunctionField.
const FieldLayout& layoutOf(FunctionField field)
{
    return kLayout[int(field)];
}

// Action 1 marks a write and 0 a read request.
CommandFrame baseFrame(std::uint8_t modelCode, std::uint8_t action, int scene)
{
    CommandFrame frame(SceneFunctionSettings::kFrameSize, SceneFunctionSettings::kCommand, modelCode,
                       SceneFunctionSettings::kSubCommand);
    frame.set(kAction.offset, action);
    frame.set(kScene.offset, std::uint8_t(scene));
    return frame;
}

}  // namespace

std::optional<SceneFunctionSettings> SceneFunctionSettings::fromFrame(const QByteArray& frame)
{
    // ShakeContinuation lies furthest back in the frame, so a frame that reaches its end holds the
    // other fields too.
    const int needed = layoutOf(FunctionField::ShakeContinuation).at.end();
    if (frame.size() < needed)
        return std::nullopt;
    SceneFunctionSettings settings;
    settings.scene_ = std::uint8_t(readField(frame, kScene));
    for (const FieldLayout& layout : kLayout)
        settings.values_[int(layout.field)] = std::uint8_t(readField(frame, layout.at));
    return settings;
}

std::uint8_t SceneFunctionSettings::value(FunctionField field) const
{
    return values_[int(field)];
}

void SceneFunctionSettings::setValue(FunctionField field, std::uint8_t value)
{
    values_[int(field)] = value;
}

// For BassMode 10 gives entry 10, 172 gives entry 11 and 50 gives nothing; ShakeInterval has no
// hold, so 172 gives nothing there.
std::optional<int> SceneFunctionSettings::entryForValue(FunctionField field, std::uint8_t value)
{
    const FieldLayout& layout = layoutOf(field);
    if (value <= layout.maxValue)
        return int(value);
    if (layout.hasHold && value == kFunctionHold)
        return layout.maxValue + 1;
    return std::nullopt;
}

std::uint8_t SceneFunctionSettings::valueForEntry(FunctionField field, int entry)
{
    const FieldLayout& layout = layoutOf(field);
    // Must come before the clamp, which would turn the hold entry 11 of BassMode into 10. An entry
    // of -1 ends up as 0.
    if (layout.hasHold && entry == layout.maxValue + 1)
        return kFunctionHold;
    return std::uint8_t(qBound(0, entry, int(layout.maxValue)));
}

int SceneFunctionSettings::entryCount(FunctionField field)
{
    const FieldLayout& layout = layoutOf(field);
    return layout.maxValue + 1 + (layout.hasHold ? 1 : 0);
}

// The target scene comes from the argument; scene_ is not used, so settings read from one scene
// can be written to another.
QByteArray SceneFunctionSettings::writeFrame(std::uint8_t modelCode, int scene) const
{
    CommandFrame frame = baseFrame(modelCode, 1, scene);
    for (const FieldLayout& layout : kLayout)
        frame.set(layout.at.offset, values_[int(layout.field)]);
    return frame.finish();
}

QByteArray SceneFunctionSettings::readRequest(std::uint8_t modelCode, int scene)
{
    return baseFrame(modelCode, 0, scene).finish();
}
