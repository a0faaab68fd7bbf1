/*
 * Builds, seals and checks serial frames and packets, and prints bytes as hex text. A builder
 * returns a zeroed buffer with its head filled in; the caller adds the fields and seals
 * afterwards, since the checksum covers the bytes before it. applyChecksumRule() then works on the
 * finished bytes and can replace that checksum.
 */
#include "sim/core/wire.h"

#include "common/controller_protocol.h"

#include <QString>

namespace roomsim::wire {

QByteArray replyFrame(std::uint8_t command, std::uint8_t model, std::uint8_t sub, int length)
{
    QByteArray frame(length, '\0');
    put(frame, 0, kReplyStart);
    put(frame, 1, static_cast<std::uint8_t>(length));
    put(frame, 2, command);
    put(frame, 3, model);
    put(frame, 4, sub);
    return frame;
}

void sealFrame(QByteArray& frame)
{
    if (frame.size() < 2)
        return;
    put(frame, frame.size() - 1, controller_protocol::checksum(frame, frame.size() - 1));
}

bool frameChecksumOk(const QByteArray& frame)
{
    return frame.size() >= 2 && at(frame, frame.size() - 1) == controller_protocol::checksum(frame, frame.size() - 1);
}

QByteArray dataPacket(std::uint8_t h1, std::uint8_t h2)
{
    QByteArray packet(kDataPacketLength, '\0');
    put(packet, 0, 0xAA);
    put(packet, 1, h1);
    put(packet, 2, h2);
    put(packet, 3, 0xAA);
    // 527 is 0x020F, so byte 4 becomes 02 and byte 5 becomes 0F.
    putBe16(packet, 4, kDataPacketLength);
    return packet;
}

void sealDataPacket(QByteArray& packet)
{
    put(packet, kPacketChecksumOffset, controller_protocol::checksum(packet, kPacketChecksumOffset));
    put(packet, 524, 0xFF);
    put(packet, 525, 0x88);
    put(packet, 526, 0x89);
}

bool dataPacketChecksumOk(const QByteArray& packet)
{
    return packet.size() == kDataPacketLength
        && at(packet, kPacketChecksumOffset) == controller_protocol::checksum(packet, kPacketChecksumOffset);
}

void applyChecksumRule(QByteArray& bytes, ChecksumRule rule)
{
    if (rule == ChecksumRule::Sum)
        return;
    // Stays -1 for bytes of neither shape, which are then left alone. The local hides the function
    // at(), hence the wire:: prefix below.
    int at = -1;
    if (bytes.size() >= 2 && wire::at(bytes, 0) == kReplyStart)
        at = static_cast<int>(bytes.size()) - 1;
    else if (bytes.size() == kDataPacketLength && wire::at(bytes, 0) == 0xAA && wire::at(bytes, 3) == 0xAA)
        at = kPacketChecksumOffset;
    if (at < 0)
        return;
    // Zero uses this start value as it is; Xor folds in the bytes before the checksum, so FD 06
    // alone would give FB.
    std::uint8_t value = 0;
    if (rule == ChecksumRule::Xor) {
        for (int i = 0; i < at; ++i)
            value = static_cast<std::uint8_t>(value ^ wire::at(bytes, i));
    }
    put(bytes, at, value);
}

QString hex(const QByteArray& bytes, int maxBytes)
{
    QString text = QString::fromLatin1(bytes.left(maxBytes).toHex(' ')).toUpper();
    if (bytes.size() > maxBytes)
        text += QStringLiteral(" ... (%1 bytes)").arg(bytes.size());
    return text;
}

}  // namespace roomsim::wire
