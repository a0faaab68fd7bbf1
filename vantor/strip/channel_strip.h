#pragma once
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The channel strip without its widgets: 32 channels, each with a value 0-255 and a "受控" bit,
// of which the first `usable` belong to the fixture; where the strip's fields sit in the frames
// it fills and reads; how far it scrolls.
namespace channel_strip {

inline constexpr int kChannels = 32;
inline constexpr int kMaxValue = 255;
inline constexpr int kColumnPixels = 36;
// Channels usable before the first answer.
inline constexpr int kInitialUsable = 10;

// Sound: the sound program's step frame (0x62/0x0B, 70 bytes); effect: the manual programming
// tab's record (0x61/0x0B, 64 bytes), which has no controlled bits; channel test: the
// effect-light channel test's answer (0x64/0x06, 64 bytes), no controlled bits either.
enum class Mode { Sound, Effect, ChannelTest };

// The label of a channel-type code; nothing for the codes that leave the label as it was.
std::optional<QString> typeLabel(int code);
inline const QString kUnknownLabel = QStringLiteral("未知");

struct Channels {
    int usable = kInitialUsable;
    std::array<int, kChannels> values{};
    std::array<bool, kChannels> controlled{};
    bool operator==(const Channels&) const = default;
};

// Usable count and rows from an answer; channels past the usable count read 0 and uncontrolled.
// A frame too short for its layout gives nothing.
std::optional<Channels> fromFrame(Mode mode, const QByteArray& frame);
// Writes the usable channels' values (and, in sound mode, the controlled bits) into `frame`;
// the rest of those bytes become 0. Nothing is written into a frame too short for the layout.
void intoFrame(Mode mode, const Channels& channels, QByteArray& frame);

// Horizontal scroll positions 0 to lastPosition, kColumnPixels each.
int lastPosition(Mode mode);
// The wheel moves two positions: forward (delta > 0) to the right.
inline constexpr int kWheelPositions = 2;
inline constexpr int kPagePositions = 2;
int clampPosition(Mode mode, int position);
// How far one scroll position moves the channels.
int positionPixels(Mode mode);
// Channels usable before the first answer: none in the channel test.
int initialUsable(Mode mode);
// The channel test's names of usable channel k (1 to 32): nothing in an answer names them.
QString testChannelName(int k);

}  // namespace channel_strip
