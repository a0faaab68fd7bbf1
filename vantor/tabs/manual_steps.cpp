/*
 * Works out which steps can be copied and builds the frames that copy or fill a step. The step
 * choices are plain arithmetic on the current step and the total, while both frames share length,
 * command and sub-command and differ in the action at byte 5 and in where the address lies.
 */
#include "vantor/tabs/manual_steps.h"

#include "vantor/link/command_frame.h"

namespace manual_steps {

namespace {
constexpr std::uint8_t kEffectCommand = 0x61;
constexpr std::uint8_t kManualSub = 0x0B;
constexpr int kStepFrameLength = 30;
constexpr std::uint8_t kCopyAction = 4;
constexpr std::uint8_t kSetAllAction = 5;
constexpr std::uint8_t kStepKind = 1;  // the byte before the step in an address

// Fills five bytes from `at`: mode, group, block, kind and step.
void putAddress(CommandFrame& frame, int at, tab_records::Address block, int step)
{
    frame.set(at, std::uint8_t(block.mode));
    frame.set(at + 1, std::uint8_t(block.group));
    frame.set(at + 2, std::uint8_t(block.block));
    frame.set(at + 3, kStepKind);
    frame.set(at + 4, std::uint8_t(step));
}
}  // namespace

// With current 5 and total 7 the result is 2, 3, 4, 6, 7; with 30 and 32 it is 27, 28, 29, 31.
std::vector<int> copyChoices(int current, int total)
{
    std::vector<int> steps;
    for (int step = current - 3; step <= current - 1; ++step)
        if (step >= 1)
            steps.push_back(step);
    for (int step = current + 1; step <= current + 3; ++step)
        if (step <= total && step < kSteps)
            steps.push_back(step);
    return steps;
}

// Step 2 has a previous step but none before that, so BeforePrevious needs at least step 3.
std::optional<int> copySource(Copy copy, int current)
{
    const int back = copy == Copy::Previous ? 1 : 2;
    if (current - back < 1 || current > kSteps)
        return std::nullopt;
    return current - back;
}

QByteArray copyFrame(std::uint8_t model, tab_records::Address block, int sourceStep, int targetStep)
{
    CommandFrame frame(kStepFrameLength, kEffectCommand, model, kManualSub);
    frame.set(5, kCopyAction);
    // The source takes bytes 10-14; the target is written twice, at 15-19 and 20-24.
    putAddress(frame, 10, block, sourceStep);
    putAddress(frame, 15, block, targetStep);
    putAddress(frame, 20, block, targetStep);
    return frame.finish();
}

QByteArray setAllFrame(std::uint8_t model, tab_records::Address block, int step, std::uint8_t value)
{
    CommandFrame frame(kStepFrameLength, kEffectCommand, model, kManualSub);
    frame.set(5, kSetAllAction);
    frame.set(6, value);
    // Here the address starts at byte 7, not 10, and byte 11 holds 0xFF in place of the step kind,
    // so putAddress does not fit.
    frame.set(7, std::uint8_t(block.mode));
    frame.set(8, std::uint8_t(block.group));
    frame.set(9, std::uint8_t(block.block));
    frame.set(11, 0xFF);
    frame.set(12, std::uint8_t(step));
    return frame.finish();
}

int stepAfterTotal(int current, int total)
{
    return current >= 1 && current <= total ? current : 1;
}

}  // namespace manual_steps
