#include "sim/core/room_controller.h"

#include "sim/module_list.h"

namespace roomsim {

RoomController::RoomController(ControllerSettings settings, ControllerState state)
    : settings_(settings), state_(std::move(state))
{
    installAllModules(registry_);
    currentBaud_ = powerUpBaud();
}

std::vector<Answer> RoomController::handle(const Unit& unit)
{
    std::vector<Answer> answers;
    ControllerContext ctx(state_, settings_, currentBaud_, answers, changed_);
    registry_.dispatch(unit, ctx);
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
