#pragma once
#include <QByteArray>

#include <cstdint>
#include <optional>

// The controller's 95-byte per-scene record of circuit states, brightness and modes; it is also
// the wire frame that carries it. The circuit bytes shift with D, the model's number of
// dimmable circuits, so every field address is resolved through one table with D.
enum class LightField {
    Scene,               // scene number
    SwitchMode,          // 1 fixed ("固定"), 0 switch ("开关")
    BrightnessMode,      // 1 fixed ("固定"), 0 inherit ("继承")
    GlobalBrightness,    // 0..100
    DimmableState,       // index k: circuit 9 + k, k < D
    SwitchedState,       // index i: circuit 1 + i, i < 8
    DimmableBrightness,  // index k: circuit 9 + k, k < D; 0..100
};

enum CircuitStateCode : std::uint8_t {
    kCircuitOn = 10,    // "开"
    kCircuitOff = 11,   // "关"
    kCircuitHold = 12,  // "保持"
};

class LightSceneRecord {
public:
    static constexpr int kSize = 95;
    static constexpr std::uint8_t kWriteCommand = 0x32;
    static constexpr std::uint8_t kReadCommand = 0x31;
    static constexpr int kReadRequestSize = 10;

    // FA 5F 32, zeros, checksum: what the page holds before any answer.
    LightSceneRecord();
    // A received copy (FD ..). Shorter input is zero-filled, longer input cut at 95 bytes.
    static LightSceneRecord fromBytes(const QByteArray& bytes);
    // The controller may send a written record back as it was written (command byte 0x32).
    static bool isWriteEcho(const QByteArray& bytes) { return bytes.size() > 2 && std::uint8_t(bytes.at(2)) == kWriteCommand; }

    // Frame byte of one field instance, or nothing when `index` is not a field of this layout.
    static std::optional<int> offsetOf(LightField field, int index, int dimmableCount);
    // How many instances a field has with D dimmable circuits.
    static int instanceCount(LightField field, int dimmableCount);
    // Whether a received value is one the field can hold.
    static bool isValid(LightField field, std::uint8_t value);

    std::optional<std::uint8_t> value(LightField field, int index, int dimmableCount) const;
    // False (and nothing changed) for an index outside the layout.
    bool setValue(LightField field, int index, int dimmableCount, std::uint8_t value);

    // The whole record as a write to `scene`, with the current model code and a fresh checksum;
    // bytes not named by a field go back as received.
    QByteArray writeFrame(std::uint8_t modelCode, int scene) const;
    static QByteArray readRequest(std::uint8_t modelCode, int scene);

    const QByteArray& bytes() const { return bytes_; }
    // Same fields: the frame's head (start byte, command, model code) and checksum aside, so a
    // write's echo matches the record it wrote.
    bool operator==(const LightSceneRecord& other) const
    {
        return bytes_.mid(4, kSize - 5) == other.bytes_.mid(4, kSize - 5);
    }

private:
    QByteArray bytes_;
};
