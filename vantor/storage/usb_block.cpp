/*
 * Converts between the fields of a storage block and its bytes. Encoding and decoding go through
 * the same field table, so the two directions cannot drift apart. command() and writePacket()
 * build what is sent, and isAnswer() decodes and judges what comes back; none of them keeps any
 * state.
 */
#include "vantor/storage/usb_block.h"

namespace usb_block {
namespace {

void put(QByteArray& bytes, BlockField field, std::uint32_t value)
{
    // The lowest byte goes first: a length of 2048 (0x0800) is stored as 00 at offset 6 and 08 at
    // offset 7.
    for (int i = 0; i < field.width; ++i)
        bytes[field.offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t get(const QByteArray& bytes, BlockField field)
{
    std::uint32_t value = 0;
    // Runs from the highest byte down, so 00 08 becomes 0x08 and then 0x0800. Without the unsigned
    // cast, a byte such as 0xEA could be sign-extended and spoil the upper bits.
    for (int i = field.width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[field.offset + i]);
    return value;
}

}  // namespace

QByteArray encode(const Block& block)
{
    QByteArray bytes(kBlockBytes, '\0');
    put(bytes, kMarkField, block.mark);
    put(bytes, kOperationField, static_cast<std::uint8_t>(block.operation));
    put(bytes, kValueField, block.value);
    put(bytes, kLengthField, block.length);
    return bytes;
}

std::optional<Block> decode(const QByteArray& bytes)
{
    if (bytes.size() < kBlockBytes)
        return std::nullopt;
    Block block;
    block.mark = static_cast<std::uint8_t>(get(bytes, kMarkField));
    block.operation = static_cast<Operation>(get(bytes, kOperationField));
    block.value = get(bytes, kValueField);
    block.length = static_cast<std::uint16_t>(get(bytes, kLengthField));
    return block;
}

QByteArray command(Operation operation, std::uint32_t value)
{
    Block block;
    block.operation = operation;
    // An erase ignores the caller's value and uses its fixed one.
    block.value = operation == Operation::Erase ? kEraseValue : value;
    block.length = operation == Operation::ReadBlock ? kDataBlockBytes : kBlockBytes;
    return encode(block);
}

QByteArray writePacket(std::uint32_t address, const QByteArray& data)
{
    // Data beyond 2048 bytes is cut off. For a last block of 904 bytes, the length field says 904
    // and bytes 904 to 2047 stay zero.
    const int length = static_cast<int>(qMin<qsizetype>(data.size(), kDataBlockBytes));
    QByteArray packet(kWritePacketBytes, '\0');
    std::copy(data.constBegin(), data.constBegin() + length, packet.begin());
    Block block;
    block.operation = Operation::WriteBlock;
    block.value = address;
    block.length = static_cast<std::uint16_t>(length);
    const QByteArray tail = encode(block);
    // The command sits at offset 2048 however short the data is.
    std::copy(tail.constBegin(), tail.constEnd(), packet.begin() + kDataBlockBytes);
    return packet;
}

bool isAnswer(const QByteArray& bytes, Operation operation, std::optional<std::uint32_t> value)
{
    const auto block = decode(bytes);
    if (!block || block->mark != kAnswerMark || block->operation != operation || block->length != kBlockBytes)
        return false;
    // Without an expected value any value passes, which suits a size request whose answer is not
    // known beforehand.
    return !value || block->value == *value;
}

}  // namespace usb_block
