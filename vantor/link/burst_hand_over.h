#pragma once
#include <QByteArray>

// When the link gives the bytes it has collected to the dispatcher. Waiting for the line to stay
// quiet for the settling interval costs every answer that interval; a frame whose shape the
// dispatcher knows from its first bytes is whole the moment its last byte arrives, so it need
// not wait. Anything else (noise, a partial frame, a shape the dispatcher would skip by its
// length byte) still waits: a frame is never split over two hand-overs by this rule.
//
// A quiet line does not end a frame either: USB-serial adapters hold what they received until
// their latency timer runs out (16 ms on common chips, longer than the settling interval at
// 57600), so a pause inside a 527-byte packet or a long answer is normal. When the line settles
// on the beginning of a frame of known shape, the whole frames before it go and the beginning
// waits for its rest, for a bounded quiet time.
namespace burst_hand_over {

enum class HandOver {
    Now,            // the bytes end exactly on whole frames of known shape
    AfterSettling,  // keep collecting until the line has been quiet for the settling interval
};

struct Plan {
    HandOver when = HandOver::AfterSettling;
    // Bytes from the first that end on whole frames of known shape.
    int whole = 0;
    // The bytes after `whole` are the beginning of one frame of known shape whose end has not
    // arrived; when the line settles they are kept for the next bytes instead of handed over.
    bool incompleteTail = false;
};

// `collected`: every byte of the burst so far, from its first. `rdmMode`: the dispatcher's mode,
// whose shapes decide.
Plan plan(const QByteArray& collected, bool rdmMode);
inline HandOver decide(const QByteArray& collected, bool rdmMode) { return plan(collected, rdmMode).when; }

// The longest quiet time, counted from the last byte, for which the beginning of a frame waits
// for its rest: above any adapter's pause inside a frame, below the exchanges' shortest retry
// (200 ms), so a frame the controller truly cut is gone before the answer to the retry arrives.
inline constexpr int kIncompleteFrameQuietMs = 100;

}  // namespace burst_hand_over
