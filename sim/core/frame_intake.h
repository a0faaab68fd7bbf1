#pragma once
#include <QByteArray>

#include <vector>

namespace roomsim {

// What the PC can put on the line, as the controller tells the shapes apart.
enum class UnitKind {
    CommandFrame,       // FA <length> ... checksum
    FilePacket,         // 527 bytes, AA F1 F2 AA
    ConfigPacket,       // 527 bytes, AA FF FF AA
    KeyFrame,           // FB key action (no checksum)
    CentralTestFrame,   // EA 05 E1 code FF (no checksum)
};

const char* unitKindName(UnitKind kind);

struct Unit {
    UnitKind kind = UnitKind::CommandFrame;
    QByteArray bytes;
};

// Cuts the PC's byte stream into frames and packets. Command frames are cut by their length
// byte and kept only with a correct checksum; a bad frame costs one byte, after which the
// intake looks for the next start byte. A data packet with a bad checksum is dropped whole
// (its header was recognised, and its payload must not be mistaken for frames). Incomplete
// data waits for more bytes until the transport calls discardPartial().
class FrameIntake {
public:
    static constexpr int kMinFrameLength = 6;
    static constexpr int kMaxFrameLength = 180;

    std::vector<Unit> feed(const QByteArray& bytes);
    void discardPartial();
    bool hasPartial() const { return !buffer_.isEmpty(); }
    // Bytes thrown away so far because they started no valid shape.
    long long discardedBytes() const { return discarded_; }

private:
    // Length of the unit at `pos` in the buffer, 0 when more bytes are needed, or -n to drop
    // n bytes.
    int measureFront(int pos, UnitKind& kind) const;

    QByteArray buffer_;
    long long discarded_ = 0;
};

}  // namespace roomsim
