#pragma once
#include <QByteArray>

#include <bitset>
#include <cstdint>
#include <optional>

// The slots of a colour plate or pattern wheel that a block's plate effect uses: command 0x61,
// sub-command 0xA7 (colour plate) or 0xA8 (pattern wheel), 20 bytes.
namespace slot_list {

inline constexpr int kLength = 20;
inline constexpr std::uint8_t kColourSub = 0xA7;
inline constexpr std::uint8_t kPatternSub = 0xA8;
// The pop-up has a button for each slot the frame can tick.
inline constexpr int kMostSlots = 32;
// The strip shows 20 colour slots or 30 pattern slots.
inline constexpr int kColourStripSlots = 20;
inline constexpr int kPatternStripSlots = 30;

enum class Kind { Colour, Pattern };

struct Address {
    int mode = 0;
    int group = 0;
    int block = 0;
    int which = 1;  // plate or wheel 1 or 2
    bool operator==(const Address&) const = default;
};

struct Slots {
    int count = 0;               // slots of the plate or wheel, 0..32
    std::bitset<kMostSlots> ticked;  // slot k at bit k - 1
    int picked = 0;              // slot picked in the strip, 0 = none
    bool operator==(const Slots&) const = default;
};

std::uint8_t subCommand(Kind kind);
int stripSlots(Kind kind);

QByteArray readRequest(std::uint8_t model, Kind kind, const Address& address);
// The ticks of slots beyond the count are not sent; byte 11 counts those sent.
QByteArray writeFrame(std::uint8_t model, Kind kind, const Address& address, const Slots& chosen);

struct Answer {
    Kind kind;
    Address address;
    Slots state;
};
// A slot count beyond the pop-up's buttons shows them all; a pick beyond the strip's slots is
// no pick.
std::optional<Answer> decode(const QByteArray& frame);

// Where the strip scrolls (0..maximum steps) so that the picked slot is in view.
int scrollStepFor(Kind kind, int slot);
int scrollMaximum(Kind kind);

}  // namespace slot_list
