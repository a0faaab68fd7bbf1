#pragma once
#include "vantor/link/field_table.h"
#include "vantor/strip/channel_strip.h"

#include <QByteArray>

#include <array>
#include <compare>
#include <cstdint>
#include <optional>

// One step of one lamp of a group's program in one time slice of a sound-control program
// (command 0x62, sub-command 0x0B, 70 bytes: read, answer and write), and the two 30-byte
// frames of the same sub-command that set values or copy steps on the controller.
namespace sound_step {

inline constexpr std::uint8_t kCommand = 0x62;
inline constexpr std::uint8_t kSub = 0x0B;
inline constexpr int kLength = 70;
inline constexpr int kShortLength = 30;

inline constexpr Field kAction{5, 1};
inline constexpr Field kLibrarySlot{6, 1};
inline constexpr Field kProgram{7, 1};
inline constexpr Field kGroup{8, 1};
inline constexpr Field kSlice{9, 1};
inline constexpr Field kLamp{10, 1};
inline constexpr Field kLampCount{11, 1};
inline constexpr Field kStep{12, 1};
inline constexpr Field kChannelCount{13, 1};
inline constexpr Field kTotal{15, 1};
inline constexpr int kBlackoutAt = 20;
inline constexpr Field kOnTimeMode{24, 1};
inline constexpr int kPreloadAt = 25;
inline constexpr Field kMultiLamp{30, 1};
inline constexpr Field kOnTime{31, 2, ByteOrder::Little};

inline constexpr int kBlackouts = 4;
inline constexpr int kPreloads = 3;
inline constexpr int kLastStep = 32;
inline constexpr int kLampButtons = 8;
inline constexpr int kLongestOnTimeMs = 10000;
inline constexpr int kAllChannels = 255;  // a blackout of every channel
inline constexpr int kEvery = 255;        // every lamp or every step in a copy

enum OnTimeMode { Shared = 1, Separate = 2 };
enum MultiLamp { EachLamp = 0, AllLamps = 1 };

// Where the editor works: program 1-10, group 1-30, slice 1-20.
struct Place {
    int program = 0;
    int group = 0;
    int slice = 0;
};

struct Key {
    int lamp = 0;
    int step = 0;
    auto operator<=>(const Key&) const = default;
};

// What a step holds, as the page shows and writes it.
struct Step {
    int librarySlot = 0;  // byte 6 of the last answer, sent back as it came
    int lampCount = 0;
    int total = 0;        // 0: none chosen
    int multiLamp = EachLamp;
    std::array<int, kBlackouts> blackouts{};  // 0 none, 1-32, kAllChannels
    int onTimeMode = Separate;
    std::array<int, kPreloads> preloads{};    // 0 none, 1-32
    int onTimeMs = 0;
    channel_strip::Channels channels{};
    bool operator==(const Step&) const = default;
};

// An answer with its place and key; fields raw, checked by `applyTo`.
struct Answer {
    Place place;
    Key key;
    QByteArray frame;
};

QByteArray readRequest(std::uint8_t model, const Place& place, const Key& key);
QByteArray writeFrame(std::uint8_t model, const Place& place, const Key& key, const Step& step);
// Only a 70-byte 0x62/0x0B frame is a step.
std::optional<Answer> decode(const QByteArray& frame);
// Takes the fields that are in range; the others keep what `step` holds. The channel count is
// clamped to the strip's 32.
void applyTo(const Answer& answer, Step& step);
// Byte 10 of an answer names a lamp the editor can show: 1 to the group's count, at most 8.
bool lampShowable(const Answer& answer);

// "清零", "满值" (this lamp), "全部清零", "全部满值" (every lamp), "反选", "全选" (controlled bits).
enum class SetAll { ClearLamp, FillLamp, ClearAll, FillAll, Uncontrol, ControlAll };
QByteArray setAllFrame(std::uint8_t model, const Place& place, SetAll what, int lamp, int lampCount, int step);

struct Selector {
    int lamp = 0;
    int step = 0;
};
QByteArray copyFrame(std::uint8_t model, const Place& place, Selector source, Selector target, Selector shown);

}  // namespace sound_step
