/*
 * Runs units and clock ticks through the registered modules and collects their answers in order.
 * Both paths lend the modules the same state, settings and current rate, and merge a per-call
 * stored flag into changed_, which stays set until takeChanged() reads it. The caller reports a
 * sent answer through answerSent(), so a new rate or power cycle that the answer asks for waits
 * until then.
 */
#include "sim/core/room_controller.h"

#include "sim/module_list.h"

namespace roomsim {

RoomController::RoomController(ControllerSettings settings, ControllerState state)
    : settings_(settings), state_(std::move(state))
{
    installAllModules(registry_);
    currentBaud_ = powerUpBaud();
}

namespace {

constexpr std::uint8_t kCommandStart = 0xFA;
constexpr std::uint8_t kReplyStart = 0xFD;
constexpr std::uint8_t kSystemCommand = 0x64;  // its answers are acknowledgements the PC waits for
constexpr int kActionOffset = 5;

bool isCommandFrame(const Unit& unit)
{
    return unit.kind == UnitKind::CommandFrame && wire::at(unit.bytes, 0) == kCommandStart;
}

// The answer a module gave to a write of the same record.
bool isWriteAnswer(const QByteArray& write, const QByteArray& answer)
{
    // For a write with command 61, sub-command 0D and action 1, this matches an answer that starts
    // with FD and repeats those three bytes. Command 64 is left out because the PC waits for its
    // acknowledgements.
    return wire::at(write, 2) != kSystemCommand && wire::at(write, kActionOffset) == 1
           && wire::at(answer, 0) == kReplyStart && wire::at(answer, 2) == wire::at(write, 2)
           && wire::at(answer, 4) == wire::at(write, 4) && wire::at(answer, kActionOffset) == 1;
}

QByteArray echoOf(const QByteArray& write)
{
    QByteArray echo = write;
    wire::put(echo, 0, kReplyStart);
    // The start byte went from FA to FD, so the old checksum no longer fits.
    wire::sealFrame(echo);
    return echo;
}

}  // namespace

std::vector<Answer> RoomController::handle(const Unit& unit)
{
    std::vector<Answer> answers;
    bool stored = false;
    ControllerContext ctx(state_, settings_, currentBaud_, answers, stored);
    registry_.dispatch(unit, ctx);
    changed_ = changed_ || stored;
    if (stored && isCommandFrame(unit)) {
        using Echo = ControllerSettings::EchoWrites;
        // The empty() test keeps a write that a module already answered from getting a second
        // reply.
        if (settings_.echoWrites == Echo::Every && answers.empty() && wire::at(unit.bytes, 2) != kSystemCommand)
            answers.push_back(Answer{echoOf(unit.bytes)});
        else if (settings_.echoWrites == Echo::None)
            std::erase_if(answers, [&](const Answer& a) { return isWriteAnswer(unit.bytes, a.bytes); });
    }
    // Comes last so that an added echo follows the rule too.
    for (Answer& answer : answers)
        wire::applyChecksumRule(answer.bytes, settings_.replyChecksum);
    return answers;
}

std::vector<Answer> RoomController::tick(long long nowMs)
{
    std::vector<Answer> answers;
    bool stored = false;
    ControllerContext ctx(state_, settings_, currentBaud_, answers, stored);
    wantsTicks_ = registry_.tick(nowMs, ctx);
    changed_ = changed_ || stored;
    for (Answer& answer : answers)
        wire::applyChecksumRule(answer.bytes, settings_.replyChecksum);
    return answers;
}

void RoomController::powerUp()
{
    currentBaud_ = powerUpBaud();
    registry_.powerUp();
}

void RoomController::answerSent(const Answer& answer)
{
    // A power cycle sets the rate itself, so baudAfter is ignored when both are set.
    if (answer.powerUpAfter)
        powerUp();
    else if (answer.baudAfter != 0)
        currentBaud_ = answer.baudAfter;
}

bool RoomController::takeChanged()
{
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

}  // namespace roomsim
