#pragma once
#include <QByteArray>

#include <cstdint>

// Byte-level helpers for the controller's side of the serial protocol. Reads past the end
// of a buffer give 0, so a short frame never reads outside its bytes.
namespace roomsim::wire {

inline constexpr std::uint8_t kCommandStart = 0xFA;
inline constexpr std::uint8_t kReplyStart = 0xFD;
inline constexpr int kDataPacketLength = 527;
inline constexpr int kNamePacketLength = 526;
inline constexpr int kPacketPayloadOffset = 11;
inline constexpr int kPacketPayloadLength = 512;
inline constexpr int kPacketChecksumOffset = 523;

inline std::uint8_t at(const QByteArray& bytes, int index)
{
    return index >= 0 && index < bytes.size() ? static_cast<std::uint8_t>(bytes[index]) : 0;
}

inline void put(QByteArray& bytes, int index, std::uint8_t value)
{
    bytes[index] = static_cast<char>(value);
}

inline int be16(const QByteArray& bytes, int index)
{
    return (at(bytes, index) << 8) | at(bytes, index + 1);
}

inline int be24(const QByteArray& bytes, int index)
{
    return (at(bytes, index) << 16) | (at(bytes, index + 1) << 8) | at(bytes, index + 2);
}

inline void putBe16(QByteArray& bytes, int index, int value)
{
    put(bytes, index, static_cast<std::uint8_t>(value >> 8));
    put(bytes, index + 1, static_cast<std::uint8_t>(value));
}

inline void putBe24(QByteArray& bytes, int index, int value)
{
    put(bytes, index, static_cast<std::uint8_t>(value >> 16));
    putBe16(bytes, index + 1, value);
}

// A zeroed reply frame FD <length> <command> <model> <sub>; seal it before sending.
QByteArray replyFrame(std::uint8_t command, std::uint8_t model, std::uint8_t sub, int length);

// Writes the checksum of all preceding bytes into the last byte of a short frame.
void sealFrame(QByteArray& frame);
bool frameChecksumOk(const QByteArray& frame);

// 527-byte data packets: checksum of bytes 0-522 at 523, trailer FF 88 89.
QByteArray dataPacket(std::uint8_t h1, std::uint8_t h2);
void sealDataPacket(QByteArray& packet);
bool dataPacketChecksumOk(const QByteArray& packet);

// How the controller fills the last byte of its reply frames and byte 523 of its 527-byte data
// packets. The protocol promises the PC nothing here; real controllers may differ.
enum class ChecksumRule {
    Sum,   // the sum of the bytes before it, as the PC's own frames
    Zero,  // always 0
    Xor,   // the exclusive or of the bytes before it
};
// Refills that byte of a finished reply frame or data packet by `rule` (Sum leaves it).
void applyChecksumRule(QByteArray& bytes, ChecksumRule rule);

QString hex(const QByteArray& bytes, int maxBytes = 48);

}  // namespace roomsim::wire
