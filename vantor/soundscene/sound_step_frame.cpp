/*
 * Turns one step of a lamp into command frames for the controller and reads answers back. Step
 * requests and writes use the long frame, while fills and copies use the short one. An incoming
 * frame goes through `decode`, which checks its shape and takes out place and key, and then
 * `applyTo`, which merges the other fields into the caller's Step. No state is kept between calls.
 */
#include "vantor/soundscene/sound_step_frame.h"

#include "vantor/link/command_frame.h"

#include <algorithm>

namespace sound_step {

namespace {

// Writes the field into a zeroed scratch array as long as the frame, then copies only the field's
// own bytes, so its neighbours keep their values. The field's byte order carries over: 1000
// (0x03E8) in `kOnTime` puts 0xE8 in byte 31 and 0x03 in byte 32.
void put(CommandFrame& frame, Field field, int value)
{
    QByteArray bytes(frame.length(), '\0');
    writeField(bytes, field, std::uint32_t(value));
    for (int i = field.offset; i < field.end(); ++i)
        frame.set(i, std::uint8_t(bytes[i]));
}

void putPlace(CommandFrame& frame, const Place& place)
{
    put(frame, kProgram, place.program);
    put(frame, kGroup, place.group);
    put(frame, kSlice, place.slice);
}

int byteAt(const QByteArray& frame, int at)
{
    // Where plain char is signed, 255 would read as -1 without the cast and never equal
    // kAllChannels.
    return std::uint8_t(frame[at]);
}

bool channelOrNone(int value)
{
    return value >= 0 && value <= channel_strip::kChannels;
}

}  // namespace

QByteArray readRequest(std::uint8_t model, const Place& place, const Key& key)
{
    CommandFrame frame(kLength, kCommand, model, kSub);
    putPlace(frame, place);
    put(frame, kLamp, key.lamp);
    put(frame, kStep, key.step);
    return frame.finish();
}

QByteArray writeFrame(std::uint8_t model, const Place& place, const Key& key, const Step& step)
{
    CommandFrame frame(kLength, kCommand, model, kSub);
    put(frame, kAction, 1);
    put(frame, kLibrarySlot, step.librarySlot);
    putPlace(frame, place);
    put(frame, kLamp, key.lamp);
    put(frame, kLampCount, step.lampCount);
    put(frame, kStep, key.step);
    put(frame, kTotal, step.total);
    for (int i = 0; i < kBlackouts; ++i)
        frame.set(kBlackoutAt + i, std::uint8_t(step.blackouts[std::size_t(i)]));
    put(frame, kOnTimeMode, step.onTimeMode);
    for (int i = 0; i < kPreloads; ++i)
        frame.set(kPreloadAt + i, std::uint8_t(step.preloads[std::size_t(i)]));
    put(frame, kMultiLamp, step.multiLamp);
    put(frame, kOnTime, step.onTimeMs);
    // The strip's own codec places its values and controlled bits.
    QByteArray strip(kLength, '\0');
    // The codec works at absolute frame positions, so it gets a scratch array of full length.
    // Copying that array whole would overwrite bytes 20 to 32, which the lines above have filled.
    channel_strip::intoFrame(channel_strip::Mode::Sound, step.channels, strip);
    frame.setBytes(16, strip.mid(16, 4));
    frame.setBytes(33, strip.mid(33, channel_strip::kChannels));
    return frame.finish();
}

std::optional<Answer> decode(const QByteArray& frame)
{
    // The size is tested first, so the byte reads after it cannot run past a short frame.
    if (frame.size() != kLength || byteAt(frame, 2) != kCommand || byteAt(frame, 4) != kSub)
        return std::nullopt;
    Answer answer;
    answer.place = Place{int(readField(frame, kProgram)), int(readField(frame, kGroup)), int(readField(frame, kSlice))};
    answer.key = Key{int(readField(frame, kLamp)), int(readField(frame, kStep))};
    answer.frame = frame;
    return answer;
}

bool lampShowable(const Answer& answer)
{
    const int lamp = answer.key.lamp;
    const int count = int(readField(answer.frame, kLampCount));
    return lamp >= 1 && lamp <= std::min(count, kLampButtons);
}

void applyTo(const Answer& answer, Step& step)
{
    const QByteArray& f = answer.frame;
    step.librarySlot = int(readField(f, kLibrarySlot));
    step.lampCount = int(readField(f, kLampCount));
    const int total = int(readField(f, kTotal));
    // An out-of-range total becomes 0 instead of keeping the old one: 32 stays 32, 33 gives 0.
    step.total = total >= 1 && total <= kLastStep ? total : 0;
    const int multi = int(readField(f, kMultiLamp));
    if (multi == EachLamp || multi == AllLamps)
        step.multiLamp = multi;
    const int onTime = int(readField(f, kOnTime));
    if (onTime <= kLongestOnTimeMs)
        step.onTimeMs = onTime;
    for (int i = 0; i < kBlackouts; ++i) {
        const int value = byteAt(f, kBlackoutAt + i);
        // 255 passes for a blackout only; a preload of 255 fails its check below and leaves the
        // old entry.
        if (channelOrNone(value) || value == kAllChannels)
            step.blackouts[std::size_t(i)] = value;
    }
    for (int i = 0; i < kPreloads; ++i) {
        const int value = byteAt(f, kPreloadAt + i);
        if (channelOrNone(value))
            step.preloads[std::size_t(i)] = value;
    }
    const int mode = int(readField(f, kOnTimeMode));
    if (mode == Shared || mode == Separate)
        step.onTimeMode = mode;
    if (const std::optional<channel_strip::Channels> channels = channel_strip::fromFrame(channel_strip::Mode::Sound, f))
        step.channels = *channels;
}

QByteArray setAllFrame(std::uint8_t model, const Place& place, SetAll what, int lamp, int lampCount, int step)
{
    struct Operation {
        int action;
        int value;
    };
    // Indexed by the value of `SetAll`, so rows and enumerators must keep the same order. FillAll
    // is 3 and picks {6, 255}: action 6, with 255 in byte 6.
    static constexpr Operation operations[] = {{5, 0}, {5, 255}, {6, 0}, {6, 255}, {7, 0}, {7, 255}};
    const Operation op = operations[std::size_t(what)];
    CommandFrame frame(kShortLength, kCommand, model, kSub);
    put(frame, kAction, op.action);
    put(frame, kLibrarySlot, op.value);
    putPlace(frame, place);
    put(frame, kLamp, lamp);
    put(frame, kLampCount, lampCount);
    put(frame, kStep, step);
    return frame.finish();
}

QByteArray copyFrame(std::uint8_t model, const Place& place, Selector source, Selector target, Selector shown)
{
    CommandFrame frame(kShortLength, kCommand, model, kSub);
    put(frame, kAction, 4);
    frame.set(6, 1);
    // The three five-byte blocks start at bytes 10, 15 and 20, so the last byte written is 24,
    // inside the 30-byte frame.
    int at = 10;
    for (const Selector& s : {source, target, shown}) {
        frame.set(at, std::uint8_t(place.program));
        frame.set(at + 1, std::uint8_t(place.group));
        frame.set(at + 2, std::uint8_t(place.slice));
        frame.set(at + 3, std::uint8_t(s.lamp));
        frame.set(at + 4, std::uint8_t(s.step));
        at += 5;
    }
    return frame.finish();
}

}  // namespace sound_step
