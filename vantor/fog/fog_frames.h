#pragma once
#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>

// A mode's fog machine: its settings (used or not, DMX512 address, channel count, once or loop)
// and, for each of its two phases, up to five steps of ten channel values and a duration.
namespace fog_frames {

inline constexpr int kStartPhase = 1;
inline constexpr int kRunPhase = 2;
inline constexpr int kSteps = 5;
inline constexpr int kChannels = 10;
inline constexpr int kLongestStepMs = 10000;
inline constexpr int kHighestAddress = 512;

bool isPhase(int phase);
bool isStep(int step);

// The settings as the controller keeps them, byte for byte: a value this program does not
// understand is shown as no selection and written back as it came.
struct Settings {
    std::uint8_t state = 0;    // 1 "启用", 0 "禁用"
    int address = 0;           // 1 to 512
    std::uint8_t count = 0;    // 1 to 10
    std::uint8_t runMode = 0;  // 1 "单次", 2 "循环"

    std::optional<bool> enabled() const;
    std::optional<bool> once() const;
    std::optional<int> shownAddress() const;
    std::optional<int> channelCount() const;
    bool operator==(const Settings&) const = default;
};

QByteArray settingsRead(std::uint8_t model, int mode);
// `phase` is the tab on show.
QByteArray settingsWrite(std::uint8_t model, int mode, int phase, const Settings& settings);

struct SettingsAnswer {
    int mode = 0;
    bool echo = false;  // the answer to a write
    Settings settings;
};
std::optional<SettingsAnswer> settingsAnswer(const QByteArray& frame);

struct StepKey {
    int mode = 0;
    int phase = kStartPhase;
    int step = 1;
    auto operator<=>(const StepKey&) const = default;
};

struct Step {
    int durationMs = 0;
    std::uint8_t total = 0;  // steps of the phase, 1 to 5; anything else is shown as none
    std::array<int, kChannels> values{};

    std::optional<int> shownTotal() const;
    bool operator==(const Step&) const = default;
};

QByteArray stepRead(std::uint8_t model, const StepKey& key);
// Every channel goes out, in use or not; the duration never beyond 10000 ms.
QByteArray stepWrite(std::uint8_t model, const StepKey& key, const Step& step);

struct StepAnswer {
    StepKey key;
    bool echo = false;
    Step step;
};
// Nothing for a phase other than 1 and 2 or a step outside 1 to 5; the duration is clamped.
std::optional<StepAnswer> stepAnswer(const QByteArray& frame);

enum class Fill { Clear, Full };
QByteArray stepFill(std::uint8_t model, const StepKey& key, Fill fill);
// Copies step `from` of the key's phase into the key's step.
QByteArray stepCopy(std::uint8_t model, const StepKey& key, int from);

}  // namespace fog_frames
