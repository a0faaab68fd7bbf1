/*
 * Builds and reads the 20-byte frames that carry a plate's slot count, ticks and picked slot, and
 * works out how far the strip scrolls. Requests and writes share header(), so their address bytes
 * agree with those decode() reads. The ticks are a bit field with slot 1 at the highest bit of the
 * first byte, and both directions must keep that order.
 */
#include "vantor/plate/slot_list.h"

#include "vantor/link/command_frame.h"

#include <algorithm>

namespace slot_list {

namespace {
constexpr std::uint8_t kCommand = 0x61;
constexpr int kAction = 5;
constexpr int kMode = 6;
constexpr int kGroup = 7;
constexpr int kBlock = 8;
constexpr int kWhich = 9;
constexpr int kCount = 10;
constexpr int kTickCount = 11;
constexpr int kTicks = 12;
constexpr int kPicked = 16;
// Slots before the strip scrolls, and the slot at which it reaches its end.
constexpr int kSlotsInViewAtStart = 6;

// Leaves the frame unfinished, so that writeFrame can add its bytes before finish() is called.
CommandFrame header(std::uint8_t model, Kind kind, const Address& address, std::uint8_t action)
{
    CommandFrame frame(kLength, kCommand, model, subCommand(kind));
    frame.set(kAction, action);
    frame.set(kMode, std::uint8_t(address.mode));
    frame.set(kGroup, std::uint8_t(address.group));
    frame.set(kBlock, std::uint8_t(address.block));
    frame.set(kWhich, std::uint8_t(address.which));
    return frame;
}
}  // namespace

std::uint8_t subCommand(Kind kind)
{
    return kind == Kind::Colour ? kColourSub : kPatternSub;
}

int stripSlots(Kind kind)
{
    return kind == Kind::Colour ? kColourStripSlots : kPatternStripSlots;
}

QByteArray readRequest(std::uint8_t model, Kind kind, const Address& address)
{
    return header(model, kind, address, 0).finish();
}

QByteArray writeFrame(std::uint8_t model, Kind kind, const Address& address, const Slots& chosen)
{
    CommandFrame frame = header(model, kind, address, 1);
    // The limit of 32 keeps the loop within the bitset and the four tick bytes.
    const int count = std::clamp(chosen.count, 0, kMostSlots);
    frame.set(kCount, std::uint8_t(count));
    int ticked = 0;
    std::uint8_t bytes[4] = {};
    for (int k = 1; k <= count; ++k) {
        if (!chosen.ticked.test(size_t(k - 1)))
            continue;
        // Slot 10 has k - 1 = 9, so it is bit 0x80 >> 1 = 0x40 of the second byte, frame byte 13.
        bytes[(k - 1) / 8] |= std::uint8_t(0x80 >> ((k - 1) % 8));
        ++ticked;
    }
    // With a count of 20 and slots 1, 10 and 25 ticked, this is 2, because the loop stops before
    // 25.
    frame.set(kTickCount, std::uint8_t(ticked));
    for (int i = 0; i < 4; ++i)
        frame.set(kTicks + i, bytes[i]);
    frame.set(kPicked, std::uint8_t(std::clamp(chosen.picked, 0, stripSlots(kind))));
    return frame.finish();
}

std::optional<Answer> decode(const QByteArray& frame)
{
    // Comes before any indexing, as the reads below go up to byte 16.
    if (frame.size() < kLength)
        return std::nullopt;
    const std::uint8_t sub = std::uint8_t(frame[4]);
    if (sub != kColourSub && sub != kPatternSub)
        return std::nullopt;
    Answer answer;
    answer.kind = sub == kColourSub ? Kind::Colour : Kind::Pattern;
    answer.address = {std::uint8_t(frame[kMode]), std::uint8_t(frame[kGroup]), std::uint8_t(frame[kBlock]),
                      std::uint8_t(frame[kWhich])};
    // Slot 32 is the last bit of byte 15, so with this limit the tick loop does not run into the
    // picked byte at 16.
    answer.state.count = std::min<int>(std::uint8_t(frame[kCount]), kMostSlots);
    for (int k = 1; k <= answer.state.count; ++k)
        if (std::uint8_t(frame[kTicks + (k - 1) / 8]) & (0x80 >> ((k - 1) % 8)))
            answer.state.ticked.set(size_t(k - 1));
    const int picked = std::uint8_t(frame[kPicked]);
    answer.state.picked = picked <= stripSlots(answer.kind) ? picked : 0;
    return answer;
}

int scrollMaximum(Kind kind)
{
    // The slots of the strip less the 12 in view: 20 - 12 = 8 and 30 - 12 = 18.
    return kind == Kind::Colour ? 8 : 18;
}

int scrollStepFor(Kind kind, int slot)
{
    const int span = kind == Kind::Colour ? 14 : 24;
    if (slot <= kSlotsInViewAtStart)
        return 0;
    if (slot > span)
        return scrollMaximum(kind);
    return (slot - kSlotsInViewAtStart) * scrollMaximum(kind) / span;
}

}  // namespace slot_list
