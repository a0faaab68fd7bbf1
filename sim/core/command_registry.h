#pragma once
#include "sim/core/controller_state.h"
#include "sim/core/frame_intake.h"
#include "sim/core/wire.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// How to add a page's behaviour to the simulated controller
// ---------------------------------------------------------
// 1. Put the page's module in its own folder, e.g. sim/scene/scene_module.{h,cpp}; every .cpp
//    in a sim/<folder>/ (other than sim/usb and sim/app) is compiled into roomsim_core.
// 2. Give it one function  void installSceneModule(roomsim::CommandRegistry& registry);
//    that registers a handler per command, or per (command, sub-command):
//        registry.onCommand(0x61, 0x11, [](const Unit& in, ControllerContext& ctx) { ... });
//    A handler for (command, sub-command) wins over one for the command alone.
// 3. Add one line calling it in sim/module_list.cpp.
// 4. Handlers store writes in ctx.state().records under a name of the module's choice
//    ("scene-block/3/7/2") and call ctx.markChanged(); they answer reads with ctx.answer().
//    Only reads and exchanges that a page waits for get an answer; plain writes get none.
//    storedRecord() below covers the common "write stores the frame, read returns it" case.
// 5. Runtime state that must not survive a restart lives in the module (captured by its
//    handlers) and is cleared in a hook given to registry.onPowerUp().
// Handlers run on the simulator's thread with the controller locked; they must not block.
// Incoming frames have a valid checksum; their lengths are whatever the PC sent, so read
// bytes with wire::at() (0 past the end).
namespace roomsim {

struct ControllerSettings {
    std::uint8_t modelCode = 0xB3;
    int powerUpBaud = 9600;
    std::array<std::uint8_t, 4> guard{};
    // The last byte of replies and data packets (handlers always seal with the sum; the
    // controller refills it by this rule on the way out).
    wire::ChecksumRule replyChecksum = wire::ChecksumRule::Sum;
    // A controller may leave the keep-alive poll (0x64/0x04) unanswered.
    bool answerKeepAlive = true;
    // The recorder (sim/recording): while "recording" a progress report every
    // `recordingReportMs`, each `recordingSecondsPerReport` seconds on; with `recordingFails`
    // every recording ends failed.
    int recordingReportMs = 1000;
    int recordingSecondsPerReport = 1;
    bool recordingFails = false;
    // Whether a stored write is echoed: as each module does (the patch tables answer their
    // writes, most pages get nothing), every stored write (echoed as an FD frame when the module
    // sends nothing), or none (write answers held back; named acknowledgements still go).
    enum class EchoWrites { AsModulesDo, Every, None };
    EchoWrites echoWrites = EchoWrites::AsModulesDo;
};

// One thing the controller puts on the line in answer to the PC.
struct Answer {
    QByteArray bytes;
    int baudAfter = 0;         // when non-zero, the controller works at this rate once the bytes are out
    bool powerUpAfter = false; // the controller restarts once the bytes are out
};

// What a handler sees: the state, the link, and where its answers go.
class ControllerContext {
public:
    ControllerContext(ControllerState& state, const ControllerSettings& settings, int& currentBaud,
                      std::vector<Answer>& answers, bool& changed)
        : state_(state), settings_(settings), currentBaud_(currentBaud), answers_(answers), changed_(changed) {}

    ControllerState& state() { return state_; }
    const ControllerSettings& settings() const { return settings_; }
    std::uint8_t model() const { return settings_.modelCode; }
    int currentBaud() const { return currentBaud_; }
    int powerUpBaud() const { return state_.storedPowerUpBaud.value_or(settings_.powerUpBaud); }

    // Queues bytes exactly as given (data packets are sealed by the caller).
    void answer(QByteArray bytes, int baudAfter = 0) { answers_.push_back(Answer{std::move(bytes), baudAfter}); }
    // Seals the checksum of a short reply frame and queues it.
    void answerFrame(QByteArray frame, int baudAfter = 0);
    // Changes the rate, or restarts the controller, once everything queued before is out.
    void switchRateAfterAnswers(int baud) { answers_.push_back(Answer{QByteArray(), baud, false}); }
    void restartAfterAnswers() { answers_.push_back(Answer{QByteArray(), 0, true}); }
    void markChanged() { changed_ = true; }

private:
    ControllerState& state_;
    const ControllerSettings& settings_;
    int& currentBaud_;
    std::vector<Answer>& answers_;
    bool& changed_;
};

using Handler = std::function<void(const Unit& in, ControllerContext& ctx)>;
// Called as time passes (milliseconds of a monotonic clock), for what the controller sends on its
// own; returns whether it wants to be called again soon.
using Tick = std::function<bool(long long nowMs, ControllerContext& ctx)>;

class CommandRegistry {
public:
    void onCommand(std::uint8_t command, Handler handler);
    void onCommand(std::uint8_t command, std::uint8_t sub, Handler handler);
    // Data packets, key frames and the central-control test frame.
    void onUnit(UnitKind kind, Handler handler);
    void onPowerUp(std::function<void()> hook);
    void onTick(Tick tick);

    // False when nothing is registered for the unit (the controller ignores it).
    bool dispatch(const Unit& unit, ControllerContext& ctx) const;
    void powerUp() const;
    // True when some hook wants another tick soon.
    bool tick(long long nowMs, ControllerContext& ctx) const;

private:
    std::map<int, Handler> byCommand_;
    std::map<int, Handler> byCommandAndSub_;
    std::map<UnitKind, Handler> byKind_;
    std::vector<std::function<void()>> powerUpHooks_;
    std::vector<Tick> ticks_;
};

// A record family whose write frame is stored whole and whose read is answered with it.
struct StoredRecordSpec {
    QString family;                 // record name prefix
    int length = 20;                // answer length
    std::vector<int> keyOffsets;    // bytes that tell the records of the family apart
    int actionOffset = 5;           // 0 = read, 1 = write
};
void storedRecord(CommandRegistry& registry, std::uint8_t command, std::uint8_t sub, StoredRecordSpec layout);
// The record name that storedRecord() uses for a frame.
QString storedRecordName(const StoredRecordSpec& layout, const QByteArray& frame);

}  // namespace roomsim
