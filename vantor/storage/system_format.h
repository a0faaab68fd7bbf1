#pragma once
#include "common/controller_protocol.h"

#include <cstdint>
#include <functional>

class FrameSender;

// "系统格式化": sends the guarded format command and waits for the controller to report that
// it is done. The wait is armed before the command leaves, so an answer can never come first.
// Nothing is resent; the wait ends with the answer or when the user closes the wait dialog.
class SystemFormat {
public:
    static constexpr int kDelayAfterMs = 100;

    SystemFormat(FrameSender& sender, controller_protocol::GuardValue guard);

    void setGuard(const controller_protocol::GuardValue& guard) { guard_ = guard; }
    // Called when the controller's answer arrives while the wait is armed.
    void setOnFinished(std::function<void()> onFinished) { onFinished_ = std::move(onFinished); }

    void start(std::uint8_t modelCode);
    // The controller answered command 0x64 sub-command 8.
    void formatFinished();
    // The user closed the wait dialog.
    void abandon() { waiting_ = false; }

    bool isWaiting() const { return waiting_; }
    // True once the answer to the last start() has arrived.
    bool isFinished() const { return finished_; }

private:
    FrameSender& sender_;
    controller_protocol::GuardValue guard_;
    std::function<void()> onFinished_;
    bool waiting_ = false;
    bool finished_ = false;
};
