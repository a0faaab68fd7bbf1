// Linked into the vantor program: 模拟模式 runs this simulator's controller in the program.
#include "sim/stand_in/in_process_controller.h"
#include "vantor/link/stand_in_controller.h"

namespace {

std::unique_ptr<LinkTransport> controllerInRoom(const StandInRoom& room, QString* error)
{
    roomsim::ControllerSettings settings;
    settings.guard = room.guard;
    return roomsim::InProcessController::inRoom(room.folder, settings, error);
}

const bool registered = (setStandInControllerMaker(controllerInRoom), true);

}  // namespace
