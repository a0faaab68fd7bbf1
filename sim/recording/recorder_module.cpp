/*
 * Simulates recording DMX into an effect mode and keeps the recorded length in that mode's effect
 * file. One Recorder, shared by the command handler, the tick and the power-up hook, moves from
 * Idle to Erased to Recording and back, so a single mode can be recorded at a time. A first learn
 * command erases and answers ready, a second one for the same mode starts the clock, ticks add
 * seconds and report progress, and stop stores the length.
 */
#include "sim/recording/recorder_module.h"

#include "sim/core/command_registry.h"
#include "sim/core/wire.h"
#include "sim/effect/effect_program_image.h"

#include <algorithm>
#include <memory>

namespace roomsim {

using wire::at;
namespace img = effect_image;

namespace {

constexpr std::uint8_t kEffect = 0x61;
constexpr std::uint8_t kControl = 0x00;
constexpr int kEffectFile = 17;
constexpr int kActionByte = 5;
constexpr int kModeByte = 7;

constexpr std::uint8_t kLearn = 0x9E;
constexpr std::uint8_t kStopLearning = 0x9F;
constexpr std::uint8_t kPlay = 0x02;
constexpr std::uint8_t kStopPlaying = 0x03;
constexpr std::uint8_t kDelete = 0x04;

constexpr std::uint8_t kReady = 0xA4;
constexpr std::uint8_t kEnded = 0xA5;
constexpr std::uint8_t kProgress = 0x9D;
constexpr int kLongest = 600;

// The mode and seconds have a meaning only outside Idle. Starting to learn and stopping both
// replace the whole struct, which also clears playing.
struct Recorder {
    enum class Phase { Idle, Erased, Recording };
    Phase phase = Phase::Idle;
    int mode = 0;
    int seconds = 0;
    long long lastReportMs = -1;  // -1: the clock starts at the next tick
    int playing = 0;              // the mode being played, 0 for none
};

void setRecordingLength(ControllerContext& ctx, int mode, int seconds)
{
    QByteArray& file = ctx.state().files[{kEffectFile, mode}];
    // Indexing creates an empty entry for a mode without a file. The length goes to a fixed
    // offset, so the file is normalised before the write.
    file = img::normalised(file);
    img::putLe16(file, img::kRecordingLength, seconds);
    ctx.markChanged();
}

void answerReady(ControllerContext& ctx, int mode)
{
    QByteArray frame = wire::replyFrame(kEffect, ctx.model(), kReady, 20);
    wire::put(frame, kModeByte, std::uint8_t(mode));
    ctx.answerFrame(frame);
}

void answerEnded(ControllerContext& ctx, int mode, std::uint8_t result)
{
    // The result takes byte 7 here and moves the mode to byte 8, whereas the ready answer has the
    // mode in byte 7.
    QByteArray frame = wire::replyFrame(kEffect, ctx.model(), kEnded, 20);
    wire::put(frame, 7, result);
    wire::put(frame, 8, std::uint8_t(mode));
    ctx.answerFrame(frame);
}

void onControl(Recorder& r, const Unit& in, ControllerContext& ctx)
{
    const int mode = at(in.bytes, kModeByte);
    // Checked for every action, so even a stop has to name a mode from 1 to 16.
    if (mode < 1 || mode > 16)
        return;
    switch (at(in.bytes, kActionByte)) {
    case kLearn:
        if (r.phase == Recorder::Phase::Idle) {
            r = Recorder{Recorder::Phase::Erased, mode};
            // The old length is gone from this point on; a recording that later fails or is
            // abandoned leaves 0.
            setRecordingLength(ctx, mode, 0);
            answerReady(ctx, mode);
        } else if (r.phase == Recorder::Phase::Erased && r.mode == mode) {
            // A learn for another mode while one is erased, or any learn during a recording, is
            // ignored without an answer.
            r.phase = Recorder::Phase::Recording;
            r.seconds = 0;
            r.lastReportMs = -1;
        }
        return;
    case kStopLearning: {
        // Always answered: 1 when a recording was stored, 2 when it failed, 0 when none was made.
        std::uint8_t result = 0;
        if (r.phase == Recorder::Phase::Recording) {
            // Seconds grow only in onTick, so a stop before the first progress report counts as
            // failed, result 2.
            const bool stored = !ctx.settings().recordingFails && r.seconds > 0;
            if (stored)
                setRecordingLength(ctx, r.mode, r.seconds);
            result = stored ? 1 : 2;
        }
        // Taken before the reset below. A stop naming mode 5 while mode 3 records is answered with
        // mode 3; only in Idle is the requested mode echoed.
        const int recorded = r.phase == Recorder::Phase::Idle ? mode : r.mode;
        r = Recorder{};
        answerEnded(ctx, recorded, result);
        return;
    }
    case kPlay: r.playing = mode; return;
    case kStopPlaying: r.playing = 0; return;
    case kDelete:
        // Ignored while a recording is prepared or running.
        if (r.phase == Recorder::Phase::Idle)
            setRecordingLength(ctx, mode, 0);
        return;
    default: return;
    }
}

bool onTick(Recorder& r, long long nowMs, ControllerContext& ctx)
{
    if (r.phase != Recorder::Phase::Recording)
        return false;
    // At least 1 ms, because the interval is used as a divisor below.
    const int every = std::max(1, ctx.settings().recordingReportMs);
    if (r.lastReportMs < 0) {
        r.lastReportMs = nowMs;
        return true;
    }
    if (nowMs - r.lastReportMs < every)
        return true;
    // A late tick catches up in one frame and carries the rest over. With a 1000 ms interval, a
    // last report at 5000 and now at 7300, two reports are counted and the clock moves to 7000,
    // keeping 300 ms.
    const long long reports = (nowMs - r.lastReportMs) / every;
    r.lastReportMs += reports * every;
    // At 600 seconds the count stops but progress frames go on until a stop command arrives.
    r.seconds = int(std::min<long long>(kLongest, r.seconds + reports * ctx.settings().recordingSecondsPerReport));
    QByteArray frame = wire::replyFrame(kEffect, ctx.model(), kControl, 20);
    wire::put(frame, kActionByte, kProgress);
    wire::put(frame, kModeByte, std::uint8_t(r.mode));
    // Low byte first: 600 seconds are sent as 58 02.
    wire::put(frame, 11, std::uint8_t(r.seconds & 0xFF));
    wire::put(frame, 12, std::uint8_t(r.seconds >> 8));
    ctx.answerFrame(frame);
    return true;
}

}  // namespace

void installRecorderModule(CommandRegistry& registry)
{
    auto recorder = std::make_shared<Recorder>();
    registry.onCommand(kEffect, kControl, [recorder](const Unit& in, ControllerContext& ctx) { onControl(*recorder, in, ctx); });
    registry.onTick([recorder](long long nowMs, ControllerContext& ctx) { return onTick(*recorder, nowMs, ctx); });
    registry.onPowerUp([recorder] { *recorder = Recorder{}; });
}

}  // namespace roomsim
