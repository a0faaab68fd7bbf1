#pragma once
#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>

// The controller-wide settings (command 0x64, sub-command 3): its stored serial rate, the light
// protocol, the DMX512 output timing and the two shake-microphone modes. Fields are the combo
// indexes the page shows.
struct GlobalSettings {
    enum Field { Rate, Protocol, ByteInterval, FrameInterval, ShakeScene1, ShakeScene2, FieldCount };
    static constexpr int kLongestInterval = 200;

    // "9600", "Kelvo", 0, 0, "单次", "单次": what the page shows before the controller answered.
    std::array<int, FieldCount> index{1, 0, 0, 0, 0, 0};

    bool operator==(const GlobalSettings&) const = default;

    static QByteArray readRequest(std::uint8_t model);
    QByteArray writeFrame(std::uint8_t model) const;
    // Takes every field of an answer that is in range; the others keep what they hold.
    void takeAnswer(const QByteArray& frame);
    static bool isAnswer(const QByteArray& frame);
};
