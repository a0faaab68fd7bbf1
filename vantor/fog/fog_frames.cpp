/*
 * Builds the controller frames for the fog machine's settings and steps, and checks and unpacks
 * the answers. It keeps no state of its own: each builder fills one CommandFrame at fixed byte
 * positions, and each reader first tests length, lead byte, command and sub-command through
 * isAnswer. Builders and readers share the same positions, so a change to one side needs the same
 * change on the other. Settings bytes outside the known ranges stay raw in the struct, and the
 * optional getters turn them into nothing for display.
 */
#include "vantor/fog/fog_frames.h"

#include "vantor/link/command_frame.h"

#include <QtGlobal>

namespace fog_frames {
namespace {

constexpr std::uint8_t kFog = 0x65;
constexpr std::uint8_t kStepRecord = 0x01;
constexpr std::uint8_t kCopy = 0x02;
constexpr std::uint8_t kFillRecord = 0x03;
constexpr std::uint8_t kSettingsRecord = 0x04;
constexpr int kShortLength = 30;
constexpr int kStepLength = 40;
constexpr int kValuesAt = 14;
constexpr std::uint8_t kAnyStep = 0xFF;

std::uint8_t byteAt(const QByteArray& frame, int index)
{
    // Plain char may be signed, in which case 0xFD would compare as -3 and no answer would match.
    return quint8(frame.at(index));
}

bool isAnswer(const QByteArray& frame, std::uint8_t sub, int length)
{
    // The size test has to come first, because the byte reads here and in the callers rely on it.
    // A longer frame still passes.
    return frame.size() >= length && byteAt(frame, 0) == 0xFD && byteAt(frame, 2) == kFog && byteAt(frame, 4) == sub;
}

// Fills five bytes from `at`: the mode, three bytes of 0xFF, then the step. Mode 3 and step 2 at
// position 10 give 3, FF, FF, FF, 2 in bytes 10 to 14.
void putStepAddress(CommandFrame& frame, int at, int mode, int step)
{
    frame.set(at, std::uint8_t(mode));
    for (int i = 1; i <= 3; ++i)
        frame.set(at + i, kAnyStep);
    frame.set(at + 4, std::uint8_t(step));
}

}  // namespace

bool isPhase(int phase)
{
    return phase == kStartPhase || phase == kRunPhase;
}

bool isStep(int step)
{
    return step >= 1 && step <= kSteps;
}

std::optional<bool> Settings::enabled() const
{
    // A state of 7 gives nothing here, yet the byte stays in the record and goes out again with
    // the next write.
    if (state > 1)
        return std::nullopt;
    return state == 1;
}

std::optional<bool> Settings::once() const
{
    if (runMode != 1 && runMode != 2)
        return std::nullopt;
    return runMode == 1;
}

std::optional<int> Settings::shownAddress() const
{
    if (address < 1 || address > kHighestAddress)
        return std::nullopt;
    return address;
}

std::optional<int> Settings::channelCount() const
{
    if (count < 1 || count > kChannels)
        return std::nullopt;
    return count;
}

std::optional<int> Step::shownTotal() const
{
    if (!isStep(total))
        return std::nullopt;
    return total;
}

QByteArray settingsRead(std::uint8_t model, int mode)
{
    CommandFrame frame(kShortLength, kFog, model, kSettingsRecord);
    frame.set(7, std::uint8_t(mode));
    frame.set(8, kStartPhase);
    return frame.finish();
}

QByteArray settingsWrite(std::uint8_t model, int mode, int phase, const Settings& settings)
{
    CommandFrame frame(kShortLength, kFog, model, kSettingsRecord);
    // The 1 in byte 5 marks a write; settingsAnswer takes the same mark in an answer as an echo.
    frame.set(5, 1);
    frame.set(7, std::uint8_t(mode));
    frame.set(8, std::uint8_t(phase));
    frame.set(9, settings.state);
    // High byte first, the reverse of the step duration: address 300 goes out as 1 and 44.
    frame.set(10, std::uint8_t(settings.address >> 8));
    frame.set(11, std::uint8_t(settings.address));
    frame.set(12, settings.count);
    frame.set(13, settings.runMode);
    return frame.finish();
}

std::optional<SettingsAnswer> settingsAnswer(const QByteArray& frame)
{
    if (!isAnswer(frame, kSettingsRecord, kShortLength))
        return std::nullopt;
    SettingsAnswer answer;
    answer.mode = byteAt(frame, 7);
    answer.echo = byteAt(frame, 5) == 1;
    answer.settings.state = byteAt(frame, 9);
    answer.settings.address = (byteAt(frame, 10) << 8) | byteAt(frame, 11);
    answer.settings.count = byteAt(frame, 12);
    answer.settings.runMode = byteAt(frame, 13);
    return answer;
}

QByteArray stepRead(std::uint8_t model, const StepKey& key)
{
    CommandFrame frame(kStepLength, kFog, model, kStepRecord);
    frame.set(7, std::uint8_t(key.mode));
    frame.set(8, std::uint8_t(key.phase));
    frame.set(10, std::uint8_t(key.step));
    return frame.finish();
}

QByteArray stepWrite(std::uint8_t model, const StepKey& key, const Step& step)
{
    CommandFrame frame(kStepLength, kFog, model, kStepRecord);
    frame.set(5, 1);
    frame.set(7, std::uint8_t(key.mode));
    frame.set(8, std::uint8_t(key.phase));
    frame.set(10, std::uint8_t(key.step));
    frame.set(11, step.total);
    const int duration = qBound(0, step.durationMs, kLongestStepMs);
    // Low byte first: 10000 ms goes out as 16 and 39.
    frame.set(12, std::uint8_t(duration));
    frame.set(13, std::uint8_t(duration >> 8));
    for (int i = 0; i < kChannels; ++i)
        frame.set(kValuesAt + i, std::uint8_t(qBound(0, step.values.at(std::size_t(i)), 255)));
    return frame.finish();
}

std::optional<StepAnswer> stepAnswer(const QByteArray& frame)
{
    if (!isAnswer(frame, kStepRecord, kStepLength))
        return std::nullopt;
    StepAnswer answer;
    answer.key = StepKey{byteAt(frame, 7), byteAt(frame, 8), byteAt(frame, 10)};
    // Callers use the phase and step to pick a page and a record, so a bad key ends here. The
    // total is not tested, as shownTotal judges it later.
    if (!isPhase(answer.key.phase) || !isStep(answer.key.step))
        return std::nullopt;
    answer.echo = byteAt(frame, 5) == 1;
    answer.step.total = byteAt(frame, 11);
    // Two bytes can carry up to 65535, which becomes 10000 here.
    answer.step.durationMs = qMin(kLongestStepMs, byteAt(frame, 12) | (byteAt(frame, 13) << 8));
    for (int i = 0; i < kChannels; ++i)
        answer.step.values.at(std::size_t(i)) = byteAt(frame, kValuesAt + i);
    return answer;
}

QByteArray stepFill(std::uint8_t model, const StepKey& key, Fill fill)
{
    CommandFrame frame(kShortLength, kFog, model, kFillRecord);
    frame.set(5, 6);
    frame.set(7, std::uint8_t(key.mode));
    frame.set(8, std::uint8_t(key.phase));
    frame.set(9, fill == Fill::Full ? 255 : 0);
    frame.set(10, std::uint8_t(key.step));
    return frame.finish();
}

QByteArray stepCopy(std::uint8_t model, const StepKey& key, int from)
{
    CommandFrame frame(kShortLength, kFog, model, kCopy);
    frame.set(5, 4);
    // In this frame byte 7 holds the phase, where the others hold the mode; the mode travels
    // inside each step address.
    frame.set(7, std::uint8_t(key.phase));
    putStepAddress(frame, 10, key.mode, from);
    // The target address goes out twice, in bytes 15 to 19 and 20 to 24, behind the source in 10
    // to 14.
    putStepAddress(frame, 15, key.mode, key.step);
    putStepAddress(frame, 20, key.mode, key.step);
    return frame.finish();
}

}  // namespace fog_frames
