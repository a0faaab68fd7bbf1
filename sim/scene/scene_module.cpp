/*
 * Stores the light records of the room scenes as whole 95-byte frames and answers the scene keys.
 * Reads, copies and key triggers fetch a record through storedOrFactory, which builds a factory
 * record for a scene nobody has written. The key handler keeps the current brightness in a
 * KeyState of its own: a trigger loads it from the scene's record, the brightness key steps it,
 * and a power-up sets it back to 100.
 */
#include "sim/scene/scene_module.h"

#include "sim/core/command_registry.h"
#include "sim/core/wire.h"
#include "sim/protocol/system_frames.h"

#include <QString>

#include <memory>

namespace roomsim {

using wire::at;

namespace {

constexpr std::uint8_t kReadLight = 0x31;
constexpr std::uint8_t kWriteLight = 0x32;
constexpr std::uint8_t kCopyLight = 0xC0;
constexpr int kLightLength = 95;
constexpr int kSceneByte = 4;
constexpr int kCopySourceByte = 4;
constexpr int kCopyTargetByte = 9;
constexpr int kGlobalBrightnessByte = 7;
constexpr int kFirstStateByte = 8;
constexpr int kFirstDimmableBrightnessByte = 20;
constexpr std::uint8_t kStateOn = 10;

// Equal to kCopyLight, but this one is the action in byte 2 of a key frame and not a command.
constexpr std::uint8_t kTrigger = 0xC0;
constexpr std::uint8_t kBrightnessKey = 0x19;
constexpr std::uint8_t kBrightnessUp = 0xB1;
constexpr std::uint8_t kBrightnessDown = 0xB0;
constexpr std::uint8_t kReportBase = 0xA0;
constexpr int kBrightnessStep = 10;

bool isScene(int n)
{
    // 25 is excluded because it is 0x19, the brightness key, and also a dimming record.
    return n >= 0 && n <= 36 && n != 25;
}

// Dimming records 25 and 26 share the light-scene store.
bool isLightRecordNumber(int n)
{
    return n >= 0 && n <= 36;
}

int dimmableCircuits(std::uint8_t model)
{
    switch (model) {
    case 0xB3: case 0xBA: return 2;
    case 0xB8: case 0xB9: return 4;
    default: return 0;
    }
}

QString recordName(int scene)
{
    return QStringLiteral("scene-light/%1").arg(scene);
}

// A scene nobody has written: every circuit on at full brightness.
QByteArray factoryRecord(std::uint8_t model, int scene)
{
    QByteArray record = wire::replyFrame(kReadLight, model, std::uint8_t(scene), kLightLength);
    wire::put(record, kGlobalBrightnessByte, 100);
    const int dimmable = dimmableCircuits(model);
    // The dimmable circuits come first, then eight more. With four dimmable circuits the states
    // fill bytes 8 to 19, right up to the brightness values at 20, so a model with more of them
    // would need another layout.
    for (int i = 0; i < dimmable + 8; ++i)
        wire::put(record, kFirstStateByte + i, kStateOn);
    for (int k = 0; k < dimmable; ++k)
        wire::put(record, kFirstDimmableBrightnessByte + k, 100);
    return record;
}

QByteArray storedOrFactory(ControllerContext& ctx, int scene)
{
    const QByteArray stored = ctx.state().record(recordName(scene));
    // Nothing is stored by this fallback, so a scene stays unwritten until a write or a copy.
    return stored.size() == kLightLength ? stored : factoryRecord(ctx.model(), scene);
}

// One brightness for all scenes. Steps are not written back to the record, so triggering the scene
// again returns to its stored value.
struct KeyState {
    int brightness = 100;
};

}  // namespace

void installSceneModule(CommandRegistry& registry)
{
    registry.onCommand(kReadLight, [](const Unit& in, ControllerContext& ctx) {
        const int scene = at(in.bytes, kSceneByte);
        if (!isLightRecordNumber(scene))
            return;
        QByteArray answer = storedOrFactory(ctx, scene);
        // A written record is the write frame as it arrived, with the write command still in it,
        // so the header is set anew for the answer.
        wire::put(answer, 0, wire::kReplyStart);
        wire::put(answer, 2, kReadLight);
        wire::put(answer, 3, ctx.model());
        wire::put(answer, kSceneByte, std::uint8_t(scene));
        ctx.answerFrame(answer);
        // Reading a dimming record opens the dimming settings; the guarded 0x64/0x09 ends them.
        if (scene == 25 || scene == 26)
            ctx.state().records[QStringLiteral("dimming/active")] = QByteArray(1, '\x01');
    });

    registry.onCommand(kWriteLight, [](const Unit& in, ControllerContext& ctx) {
        const int scene = at(in.bytes, kSceneByte);
        // Anything but 95 bytes is dropped, since storedOrFactory would not accept it later.
        // Writes and copies get no answer.
        if (!isLightRecordNumber(scene) || in.bytes.size() != kLightLength)
            return;
        ctx.state().records[recordName(scene)] = in.bytes;
        ctx.markChanged();
    });

    registry.onCommand(kCopyLight, [](const Unit& in, ControllerContext& ctx) {
        const int source = at(in.bytes, kCopySourceByte);
        const int target = at(in.bytes, kCopyTargetByte);
        if (!isScene(source) || !isScene(target) || source == target)
            return;
        // Copying an unwritten scene stores the factory record under the target.
        QByteArray copy = storedOrFactory(ctx, source);
        wire::put(copy, kSceneByte, std::uint8_t(target));
        // The scene byte has changed, so the frame must be sealed again before it is stored.
        wire::sealFrame(copy);
        ctx.state().records[recordName(target)] = copy;
        ctx.markChanged();
    });

    auto keys = std::make_shared<KeyState>();
    registry.onPowerUp([keys] { *keys = KeyState{}; });
    registry.onUnit(UnitKind::KeyFrame, [keys](const Unit& in, ControllerContext& ctx) {
        const int key = at(in.bytes, 1);
        const std::uint8_t action = at(in.bytes, 2);
        if (key == kBrightnessKey && (action == kBrightnessUp || action == kBrightnessDown)) {
            const int step = action == kBrightnessUp ? kBrightnessStep : -kBrightnessStep;
            // Clamped at both ends: from 95 a step up gives 100, and the next step down gives 90.
            keys->brightness = qBound(0, keys->brightness + step, 100);
            ctx.answer(system_frames::sceneKeyReport(kReportBase + kBrightnessKey, std::uint8_t(keys->brightness)));
            return;
        }
        if (!isScene(key) || action != kTrigger)
            return;
        // The record holds the byte as the client wrote it, up to 255, so it is limited to 100
        // here. Later brightness steps continue from this value. For scene 3 the report names key
        // 0xA3.
        keys->brightness = qBound(0, int(at(storedOrFactory(ctx, key), kGlobalBrightnessByte)), 100);
        ctx.answer(system_frames::sceneKeyReport(std::uint8_t(kReportBase + key), std::uint8_t(keys->brightness)));
    });
}

}  // namespace roomsim
