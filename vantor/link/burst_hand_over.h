#pragma once
#include <QByteArray>

// When the link gives the bytes it has collected to the dispatcher. Waiting for the line to stay
// quiet for the settling interval costs every answer that interval; a frame whose shape the
// dispatcher knows from its first bytes is whole the moment its last byte arrives, so it need
// not wait. Anything else (noise, a partial frame, a shape the dispatcher would skip by its
// length byte) still waits: a frame is never split over two hand-overs by this rule.
namespace burst_hand_over {

enum class HandOver {
    Now,            // the bytes end exactly on whole frames of known shape
    AfterSettling,  // keep collecting until the line has been quiet for the settling interval
};

// `collected`: every byte of the burst so far, from its first. `rdmMode`: the dispatcher's mode,
// whose shapes decide.
HandOver decide(const QByteArray& collected, bool rdmMode);

}  // namespace burst_hand_over
