#pragma once
#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <optional>

// Per-scene programs and shake-microphone behaviour, carried in the 20-byte system command 0x64
// with sub-command 1.
enum class FunctionField {
    BassMode,            // 0 off, 1..10 sound-control program, 172 hold
    EffectMode,          // 0 off, 1..16 scene effect program, 172 hold
    ShakeMode,           // 0 off, 1..2 shake-microphone scene, 172 hold
    ShakeInterval,       // seconds, 0..60
    ShakeContinuation,   // 1 on, 0 off
};

inline constexpr std::uint8_t kFunctionHold = 172;

class SceneFunctionSettings {
public:
    static constexpr int kFrameSize = 20;
    static constexpr std::uint8_t kCommand = 0x64;
    static constexpr std::uint8_t kSubCommand = 0x01;
    static constexpr int kFieldCount = 5;

    // A received frame; nothing when it is too short to carry the settings.
    static std::optional<SceneFunctionSettings> fromFrame(const QByteArray& frame);

    int scene() const { return scene_; }
    std::uint8_t value(FunctionField field) const;
    void setValue(FunctionField field, std::uint8_t value);

    // Combo entries: 0..max select that value and the entry after them is "保持" (172). Nothing
    // for a value the control cannot show.
    static std::optional<int> entryForValue(FunctionField field, std::uint8_t value);
    static std::uint8_t valueForEntry(FunctionField field, int entry);
    // Number of combo entries (continuation is a radio pair and has none).
    static int entryCount(FunctionField field);

    bool operator==(const SceneFunctionSettings& other) const
    {
        return scene_ == other.scene_ && std::equal(values_, values_ + kFieldCount, other.values_);
    }

    QByteArray writeFrame(std::uint8_t modelCode, int scene) const;
    static QByteArray readRequest(std::uint8_t modelCode, int scene);

private:
    int scene_ = 0;
    std::uint8_t values_[kFieldCount] = {};
};
