#pragma once
#include "vantor/link/receive_route.h"

#include <cstdint>
#include <optional>

// The pure half of the receive dispatcher: how the bytes at the read position of a burst are
// recognised, how many of them one rule takes, and where they go.
namespace receive_routing {

// Bytes of a burst from the read position on. Reading past the burst gives 0: a short frame
// is judged by the bytes it has, never by what an earlier burst left in a buffer.
struct BurstBytes {
    const std::uint8_t* data;
    int available;
    std::uint8_t at(int index) const { return index >= 0 && index < available ? data[index] : 0; }
};

// Record size handed to routes that have no record of their own: the frame's bytes, padded to
// at least this many so the header and the first payload bytes can always be read.
inline constexpr int kMinimumRecordSize = 20;

struct Destination {
    ReceiveRoute route;
    int recordSize;  // 0: the frame's own bytes (at least kMinimumRecordSize)
};

// What a frame's last bytes promise about its integrity.
enum class Seal {
    None,           // reports and packets that carry no sum
    ReplySum,       // FD frame: its last byte, found by its own length byte, is the sum
    PacketSum,      // 527-byte transfer packet: byte 523 is the sum of bytes 0-522
    BlocksPacketSum // the group-blocks packet: laid out like a transfer packet, sum not promised
};

struct Cut {
    int length = 0;                          // bytes taken from the burst
    bool stop = false;                       // end the pass, discard the rest
    Seal seal = Seal::None;                  // how the `length` bytes taken are checked
    std::optional<Destination> destination;  // none: consumed and ignored
};

// Applies the first matching rule of the mode to the bytes at the read position. Needs
// `bytes.available >= 5`. An FD frame whose length byte claims more than the burst holds stops
// the pass: it is never handed over as if it were whole.
Cut cut(const BurstBytes& bytes, bool rdmMode);

// Where an FD frame goes in each mode; none when it is skipped.
std::optional<Destination> routeReply(const BurstBytes& frame);
std::optional<Destination> routeRdmReply(const BurstBytes& frame);

// Smallest burst remainder worth looking at.
inline constexpr int kMinimumCut = 5;

// The whole length of the frame or packet at the read position when its first bytes tell it:
// packets and reports by their heads (normal mode only), FD frames by their length byte. None
// for anything else: other bytes, a length byte of 0 or below `kMinimumCut`, a report whose
// telling byte has not arrived yet. May be more than `bytes.available`.
std::optional<int> knownLength(const BurstBytes& bytes, bool rdmMode);

// True when the bytes at the read position are the beginning of a frame or packet of known
// shape whose end has not arrived yet: a known length beyond `bytes.available`, or so few
// bytes that only a known head could be their start (AA F2, a lone FD, CA without its B9).
bool awaitsMore(const BurstBytes& bytes, bool rdmMode);

}  // namespace receive_routing
