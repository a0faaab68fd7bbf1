/*
 * Builds the scene and brightness key presses and the scene copy command, and turns a key report
 * into a brightness and, where possible, a scene.
 */
#include "vantor/scene/scene_key_frames.h"

#include "vantor/link/command_frame.h"
#include "vantor/link/system_frames.h"
#include "vantor/scene/scene_numbering.h"

namespace scene_key_frames {

namespace {
constexpr int kKeyReportSize = 6;
constexpr std::uint8_t kKeyReportStart = 0xFC;
constexpr std::uint8_t kReportedSceneBase = 0xA0;
}  // namespace

QByteArray sceneKey(int scene)
{
    return system_frames::keyPress(std::uint8_t(scene));
}

QByteArray brightnessKey(bool up)
{
    return system_frames::keyPair(up);
}

std::optional<KeyReport> parseKeyReport(const QByteArray& frame)
{
    if (frame.size() < kKeyReportSize || std::uint8_t(frame.at(0)) != kKeyReportStart)
        return std::nullopt;
    KeyReport report;
    const int key = std::uint8_t(frame.at(1));
    // 0xA5 gives scene 5. 0xB9 gives 25, which isScene rejects, and keys below 0xA0 turn negative
    // and fail too; the report then has no scene but still carries its brightness.
    const int scene = key - kReportedSceneBase;
    if (scene_numbering::isScene(scene))
        report.scene = scene;
    report.brightness = std::uint8_t(frame.at(5));
    return report;
}

QByteArray copyScene(std::uint8_t modelCode, int sourceScene, int targetScene)
{
    // Only model, source and target vary; the other bytes are the controller's fixed pattern.
    CommandFrame frame(20, 0xC0, modelCode, std::uint8_t(sourceScene));
    const std::uint8_t target = std::uint8_t(targetScene);
    // Written from byte 5 on, so the ten entries fill bytes 5 to 14 and the target lands in bytes
    // 9 and 13.
    const std::uint8_t pattern[] = {0xFF, 0x00, 0x02, 0x00, target, 0xFF, 0x00, 0x00, target, 0xFF};
    for (int i = 0; i < int(sizeof pattern); ++i)
        frame.set(5 + i, pattern[i]);
    return frame.finish();
}

}  // namespace scene_key_frames
