#pragma once
#include <QByteArray>

#include <cstdint>
#include <optional>

// The short frames of scene testing: key presses sent to the controller (FB key action, no
// checksum), its key reports (FC, 6 bytes) and the scene copy command.
namespace scene_key_frames {

// The key frames themselves are the system's (system_frames::keyPress, keyPair).
QByteArray sceneKey(int scene);
QByteArray brightnessKey(bool up);

struct KeyReport {
    std::optional<int> scene;  // the scene the controller reports, when it names one
    int brightness = 0;        // byte 5, shown as a decimal number
};
// Nothing when the bytes are not a key report.
std::optional<KeyReport> parseKeyReport(const QByteArray& frame);

QByteArray copyScene(std::uint8_t modelCode, int sourceScene, int targetScene);

}  // namespace scene_key_frames
