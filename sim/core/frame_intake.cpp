/*
 * Splits the PC's incoming bytes into units and counts what it throws away. feed() appends to a
 * buffer that lives between calls, then asks measureFront() what stands at the current position. A
 * positive result cuts out a unit, a negative one skips bytes, and zero ends the pass. What is
 * left waits for the next feed(), unless discardPartial() drops it.
 */
#include "sim/core/frame_intake.h"

#include "sim/core/wire.h"

namespace roomsim {

const char* unitKindName(UnitKind kind)
{
    switch (kind) {
    case UnitKind::CommandFrame: return "frame";
    case UnitKind::FilePacket: return "file packet";
    case UnitKind::ConfigPacket: return "configuration packet";
    case UnitKind::KeyFrame: return "key frame";
    case UnitKind::CentralTestFrame: return "central-control test frame";
    }
    return "?";
}

int FrameIntake::measureFront(int pos, UnitKind& kind) const
{
    const int available = static_cast<int>(buffer_.size()) - pos;
    const auto at = [this, pos](int i) { return wire::at(buffer_, pos + i); };
    switch (at(0)) {
    case 0xFA: {
        if (available < 2)
            return 0;
        const int length = at(1);
        // Tested before waiting for the rest: a stray FA followed by FF would otherwise hold up
        // the stream until 255 bytes had come.
        if (length < kMinFrameLength || length > kMaxFrameLength)
            return -1;
        if (available < length)
            return 0;
        if (!wire::frameChecksumOk(buffer_.mid(pos, length)))
            return -1;
        kind = UnitKind::CommandFrame;
        return length;
    }
    case 0xAA: {
        // Judges only bytes that have arrived; the i < 2 tests keep a missing at(2), which reads
        // as 0, from causing a refusal. AA F1 waits, while AA F1 FF is refused at its third byte.
        for (int i = 1; i < 4 && i < available; ++i) {
            // Reject as soon as the header cannot be one we know.
            const bool file = at(1) == 0xF1 && (i < 2 || at(2) == 0xF2);
            const bool config = at(1) == 0xFF && (i < 2 || at(2) == 0xFF);
            if (!file && !config)
                return -1;
            if (i == 3 && at(3) != 0xAA)
                return -1;
        }
        if (available < wire::kDataPacketLength)
            return 0;
        kind = at(1) == 0xF1 ? UnitKind::FilePacket : UnitKind::ConfigPacket;
        if (!wire::dataPacketChecksumOk(buffer_.mid(pos, wire::kDataPacketLength)))
            return -wire::kDataPacketLength;
        return wire::kDataPacketLength;
    }
    case 0xFB: {
        if (available < 3)
            return 0;
        const std::uint8_t key = at(1);
        const std::uint8_t action = at(2);
        const bool sceneKey = action == 0xC0;
        const bool brightnessKey = key == 0x19 && (action == 0xB0 || action == 0xB1);
        if (!sceneKey && !brightnessKey)
            return -1;
        kind = UnitKind::KeyFrame;
        return 3;
    }
    case 0xEA: {
        for (int i = 1; i < 5 && i < available; ++i) {
            const std::uint8_t expected[] = {0xEA, 0x05, 0xE1, 0x00, 0xFF};
            // Byte 3 carries the code and may hold any value.
            if (i != 3 && at(i) != expected[i])
                return -1;
        }
        if (available < 5)
            return 0;
        kind = UnitKind::CentralTestFrame;
        return 5;
    }
    default:
        return -1;
    }
}

std::vector<Unit> FrameIntake::feed(const QByteArray& bytes)
{
    buffer_.append(bytes);
    std::vector<Unit> units;
    int pos = 0;
    while (pos < buffer_.size()) {
        UnitKind kind = UnitKind::CommandFrame;
        const int length = measureFront(pos, kind);
        if (length == 0)
            break;
        if (length < 0) {
            // For 41 FB 19 B0, the 41 matches no start byte and costs one byte; the next round
            // finds a three-byte key frame at position 1.
            discarded_ += -length;
            pos += -length;
            continue;
        }
        units.push_back(Unit{kind, buffer_.mid(pos, length)});
        pos += length;
    }
    buffer_.remove(0, pos);
    return units;
}

void FrameIntake::discardPartial()
{
    discarded_ += buffer_.size();
    buffer_.clear();
}

}  // namespace roomsim
