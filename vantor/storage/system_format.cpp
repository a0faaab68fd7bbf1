/*
 * Sends one format command and follows its answer with two flags, so a late or repeated answer is
 * ignored.
 */
#include "vantor/storage/system_format.h"

#include "vantor/link/frame_sender.h"
#include "vantor/link/system_frames.h"

SystemFormat::SystemFormat(FrameSender& sender, controller_protocol::GuardValue guard)
    : sender_(sender), guard_(guard)
{
}

void SystemFormat::start(std::uint8_t modelCode)
{
    waiting_ = true;
    finished_ = false;
    sender_.send(system_frames::formatAll(modelCode, guard_), kDelayAfterMs);
}

void SystemFormat::formatFinished()
{
    if (!waiting_)
        return;
    // Both flags are settled before the handler runs, so it may call start() again.
    waiting_ = false;
    finished_ = true;
    if (onFinished_)
        onFinished_();
}
