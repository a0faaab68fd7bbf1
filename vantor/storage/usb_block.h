#pragma once
#include <QByteArray>

#include <cstdint>
#include <optional>

// The 8-byte command and answer blocks of the controller's USB storage protocol and the
// 2056-byte block-write packet. Values are little-endian.
namespace usb_block {

inline constexpr int kBlockBytes = 8;
inline constexpr int kDataBlockBytes = 2048;
inline constexpr int kWritePacketBytes = kDataBlockBytes + kBlockBytes;
inline constexpr int kOutEndpoint = 0x02;
inline constexpr int kInEndpoint = 0x82;
inline constexpr std::uint8_t kCommandMark = 0x5A;
inline constexpr std::uint8_t kAnswerMark = 0xEA;
inline constexpr std::uint32_t kEraseValue = 0xFFFFFFFFu;

enum class Operation : std::uint8_t {
    Erase = 0,
    WriteBlock = 1,
    ReadBlock = 2,
    GetSize = 3,
    Enter = 4,
    Exit = 5,
};

// Layout of both block directions, written down once.
struct BlockField {
    int offset;
    int width;
};
inline constexpr BlockField kMarkField{0, 1};
inline constexpr BlockField kOperationField{1, 1};
inline constexpr BlockField kValueField{2, 4};   // address or value
inline constexpr BlockField kLengthField{6, 2};  // 8, 2048 for a block read, data length in a write packet

struct Block {
    std::uint8_t mark = kCommandMark;
    Operation operation = Operation::Enter;
    std::uint32_t value = 0;
    std::uint16_t length = kBlockBytes;
};

QByteArray encode(const Block& block);
// Decodes the first 8 bytes; nothing when fewer arrived.
std::optional<Block> decode(const QByteArray& bytes);

// The command for `operation` with its usual value and length.
QByteArray command(Operation operation, std::uint32_t value = 0);
// 2048 data bytes (a short block is zero-padded) followed by the write command that names the
// block's address and its data length.
QByteArray writePacket(std::uint32_t address, const QByteArray& data);

// True for the device's answer to `operation` (EA, op, ..., 08 00). With `value` the address
// or value field must match too.
bool isAnswer(const QByteArray& bytes, Operation operation, std::optional<std::uint32_t> value = std::nullopt);

}  // namespace usb_block
