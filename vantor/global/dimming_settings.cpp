/*
 * Edits the dimming flags and limits as single bytes inside two light-scene records. open asks for
 * both records, receive passes matching answers to the record rule, and the setters change one
 * byte each through setByte. The getters read the held record and give nothing while there is
 * none. close hides the records and sends the command that ends the session, so it belongs after
 * each open.
 */
#include "vantor/global/dimming_settings.h"

#include "vantor/link/system_frames.h"

#include <algorithm>

namespace {
// Keeps the byte offsets within their four-byte groups: circuit 3 is the last and reaches bytes 11
// and 23.
bool isCircuit(int circuit)
{
    return circuit >= 0 && circuit < DimmingSettings::kCircuits;
}

// Limits step by 2, as the lists offer them.
std::uint8_t evenLimit(int value)
{
    // Clamping comes first, then the integer division drops an odd unit: 57 gives 28 * 2 = 56, and
    // 130 gives 100.
    return std::uint8_t(std::clamp(value, 0, DimmingSettings::kMaxLimit) / 2 * 2);
}
}  // namespace

// The model code is asked for again with each frame, so a change of model reaches the next one.
// The guard value is kept for close.
DimmingSettings::DimmingSettings(FrameSender& sender, Scheduler& scheduler, std::function<std::uint8_t()> modelCode,
                                 controller_protocol::GuardValue guard, QObject* parent)
    : QObject(parent),
      sender_(sender),
      modelCode_(std::move(modelCode)),
      guard_(guard),
      rule_(sender, scheduler,
            Rule::Frames{[this](const int& scene) { return LightSceneRecord::readRequest(modelCode_(), scene); },
                         [this](const int& scene, const LightSceneRecord& r) { return r.writeFrame(modelCode_(), scene); },
                         // The scene page writes the same records under this key.
                         [](const int& scene) { return "scene-light/" + QByteArray::number(scene); }, kDelayMs,
                         kDelayMs, 1})
{
}

void DimmingSettings::open()
{
    open_ = true;
    rule_.reload(kLowerRecord);
    rule_.reload(kUpperRecord);
}

void DimmingSettings::close()
{
    if (!open_)
        return;
    open_ = false;
    rule_.hideAll();
    // This goes straight to the sender, as it is a command and not a record the rule could hold.
    sender_.send(system_frames::endDimming(modelCode_(), guard_), kDelayMs);
}

void DimmingSettings::receive(const QByteArray& bytes)
{
    const LightSceneRecord record = LightSceneRecord::fromBytes(bytes);
    const auto scene = record.value(LightField::Scene, 0, 0);
    // Answers for ordinary scenes have the same form, so the scene number decides. Without a
    // readable number the frame is dropped too.
    if (!scene || (*scene != kLowerRecord && *scene != kUpperRecord))
        return;
    const auto kind = LightSceneRecord::isWriteEcho(bytes) ? Rule::Answer::WriteEcho : Rule::Answer::Read;
    if (rule_.receive(int(*scene), record, kind))
        emit recordChanged(*scene);
}

void DimmingSettings::damaged()
{
    rule_.damaged();
}

void DimmingSettings::linkLost()
{
    rule_.linkLost();
}

// Shared by the three setters. An edit emits no signal from here; recordChanged comes from
// receive.
void DimmingSettings::setByte(int record, int offset, std::uint8_t value)
{
    rule_.edit(record, [offset, value](LightSceneRecord& r) {
        // The change is made on a full copy of the bytes and the record is rebuilt from it, so
        // only the byte at `offset` differs.
        QByteArray bytes = r.bytes();
        bytes[offset] = char(value);
        r = LightSceneRecord::fromBytes(bytes);
    });
}

void DimmingSettings::setControllable(int circuit, bool controllable)
{
    // Circuit 2 maps to byte 10 of record 25. The flag is stored as 10 or 11, not as 1 or 0.
    if (isCircuit(circuit))
        setByte(kLowerRecord, kFlagsOffset + circuit, controllable ? kControllable : kNotControllable);
}

void DimmingSettings::setLowerLimit(int circuit, int value)
{
    if (isCircuit(circuit))
        setByte(kLowerRecord, kLimitsOffset + circuit, evenLimit(value));
}

void DimmingSettings::setUpperLimit(int circuit, int value)
{
    // Circuit 1 maps to byte 21 here, the same offset as its lower limit but in record 26.
    if (isCircuit(circuit))
        setByte(kUpperRecord, kLimitsOffset + circuit, evenLimit(value));
}

std::optional<bool> DimmingSettings::controllable(int circuit) const
{
    const LightSceneRecord* record = rule_.record(kLowerRecord);
    if (!record || !isCircuit(circuit))
        return std::nullopt;
    return std::uint8_t(record->bytes().at(kFlagsOffset + circuit)) == kControllable;
}

std::optional<int> DimmingSettings::limit(int record, int circuit) const
{
    const LightSceneRecord* held = rule_.record(record);
    if (!held || !isCircuit(circuit))
        return std::nullopt;
    // The byte must be read as unsigned: 200 as a signed char is -56 and would pass the test below
    // as a limit.
    const int value = std::uint8_t(held->bytes().at(kLimitsOffset + circuit));
    if (value > kMaxLimit)
        return std::nullopt;
    return value;
}

std::optional<int> DimmingSettings::lowerLimit(int circuit) const
{
    return limit(kLowerRecord, circuit);
}

std::optional<int> DimmingSettings::upperLimit(int circuit) const
{
    return limit(kUpperRecord, circuit);
}
