#pragma once
#include "sim/core/command_registry.h"
#include "sim/core/controller_state.h"
#include "sim/core/frame_intake.h"

#include <vector>

namespace roomsim {

// The controller's behaviour, independent of any line: units in, answers out. Not
// thread-safe; the simulator calls it under its lock.
class RoomController {
public:
    explicit RoomController(ControllerSettings settings, ControllerState state = ControllerState::factoryDefaults());

    // Acts on one unit from the PC and returns what the controller sends back, in order.
    std::vector<Answer> handle(const Unit& unit);

    // Lets time pass for what the controller sends on its own; returns what it sends.
    std::vector<Answer> tick(long long nowMs);
    // The last tick asked for another soon.
    bool wantsTicks() const { return wantsTicks_; }

    // Power cycle: back to the power-up rate; runtime state (transfers in progress) is lost.
    void powerUp();

    int currentBaud() const { return currentBaud_; }
    void setCurrentBaud(int baud) { currentBaud_ = baud; }
    // Applies the link effect of an answer once its bytes have left.
    void answerSent(const Answer& answer);
    int powerUpBaud() const { return state_.storedPowerUpBaud.value_or(settings_.powerUpBaud); }
    const ControllerSettings& settings() const { return settings_; }
    ControllerState& state() { return state_; }
    const ControllerState& state() const { return state_; }
    CommandRegistry& registry() { return registry_; }

    // True once after each change that should be persisted.
    bool takeChanged();
    void markChanged() { changed_ = true; }

private:
    ControllerSettings settings_;
    ControllerState state_;
    CommandRegistry registry_;
    int currentBaud_ = 9600;
    bool changed_ = false;
    bool wantsTicks_ = false;
};

}  // namespace roomsim
