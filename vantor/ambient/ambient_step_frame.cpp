/*
 * Translates between a Step and the bytes on the link. Outgoing frames take program and step from
 * the Key; a write adds the values of the Step. Incoming frames go through decode, which checks
 * size and command and copies the fields raw, and then through applyTo, which lets in just the
 * values that are in range.
 */
#include "vantor/ambient/ambient_step_frame.h"

#include "vantor/link/command_frame.h"

namespace ambient_step {

namespace {

QByteArray shortFrame(std::uint8_t command, std::uint8_t model, const Key& key)
{
    // No sub-command: byte 4 is the program.
    CommandFrame frame(kRequestLength, command, model, std::uint8_t(key.program));
    frame.set(kStep.offset, std::uint8_t(key.step));
    return frame.finish();
}

bool levelInRange(int level)
{
    return (level >= 0 && level <= kFullLevel) || level == kHold;
}

}  // namespace

bool hasLoops(int program)
{
    return program == 9 || program == 10;
}

QByteArray readRequest(std::uint8_t model, const Key& key)
{
    return shortFrame(kRead, model, key);
}

QByteArray testCommand(std::uint8_t model, const Key& key)
{
    return shortFrame(kTest, model, key);
}

QByteArray writeFrame(std::uint8_t model, const Key& key, const Step& step)
{
    // The run time goes high byte first: 1500 ms is 0x05DC, so byte 12 gets 0x05 and byte 13 gets
    // 0xDC.
    CommandFrame frame(kLength, kWrite, model, std::uint8_t(key.program));
    frame.set(kStep.offset, std::uint8_t(key.step));
    frame.set(kRunMode.offset, std::uint8_t(step.runMode));
    frame.set(kRunTime.offset, std::uint8_t(step.runTimeMs >> 8));
    frame.set(kRunTime.offset + 1, std::uint8_t(step.runTimeMs));
    frame.set(kTotal.offset, std::uint8_t(step.writesTotal ? step.total : kTotalKept));
    frame.set(kLoops.offset, std::uint8_t(hasLoops(key.program) ? step.loops : 0));
    // Without a circuit table for the model no level is set in the frame at all.
    if (const std::optional<ambient_circuits::Live> live = ambient_circuits::liveFor(model)) {
        for (int c = 0; c < ambient_circuits::kCircuits; ++c)
            if ((*live)[std::size_t(c)])
                frame.set(kFirstCircuitAt + c, std::uint8_t(step.levels[std::size_t(c)]));
    }
    return frame.finish();
}

std::optional<Answer> decode(const QByteArray& frame)
{
    // Checked first, because the reads below use fixed offsets up to the last circuit.
    if (frame.size() != kLength)
        return std::nullopt;
    const int command = std::uint8_t(frame[2]);
    if (command != kRead && command != kWrite)
        return std::nullopt;
    Answer answer;
    answer.key = Key{int(readField(frame, kProgram)), int(readField(frame, kStep))};
    answer.runMode = int(readField(frame, kRunMode));
    answer.runTimeMs = int(readField(frame, kRunTime));
    answer.total = int(readField(frame, kTotal));
    answer.loops = int(readField(frame, kLoops));
    // The cast matters where char is signed: hold, 172, would otherwise read as -84 and fail the
    // range check.
    for (int c = 0; c < ambient_circuits::kCircuits; ++c)
        answer.levels[std::size_t(c)] = std::uint8_t(frame[kFirstCircuitAt + c]);
    return answer;
}

// A field out of range leaves the step's value as it was, so one bad byte does not cost the rest
// of the answer.
void applyTo(const Answer& answer, const std::optional<ambient_circuits::Live>& live, Step& step)
{
    if (answer.runMode >= AllAtOnce && answer.runMode <= Double)
        step.runMode = answer.runMode;
    if (answer.runTimeMs <= kLongestRunMs)
        step.runTimeMs = answer.runTimeMs;
    // An answer carrying kTotalKept (255) fails this test, and the total already known stays.
    if (answer.total >= 1 && answer.total <= kLastStep)
        step.total = answer.total;
    if (hasLoops(answer.key.program) && answer.loops >= 1 && answer.loops <= kMostLoops)
        step.loops = answer.loops;
    // The other fields do not depend on the model and are taken before this return.
    if (!live)
        return;
    for (int c = 0; c < ambient_circuits::kCircuits; ++c) {
        const int level = answer.levels[std::size_t(c)];
        if ((*live)[std::size_t(c)] && levelInRange(level))
            step.levels[std::size_t(c)] = level;
    }
}

}  // namespace ambient_step
