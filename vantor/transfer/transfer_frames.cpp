/*
 * Builds the byte frames and packets exchanged with the controller and decodes its replies.
 * Requests go through `CommandFrame`, 12 bytes for files and 10 for the configuration, while
 * contents travel in 527-byte packets. Packet builders fill the fields first and call `seal` last.
 * The functions keep no state; decoders return nothing for a frame they can't read, so callers
 * must test the result.
 */
#include "vantor/transfer/transfer_frames.h"

#include "common/controller_protocol.h"
#include "vantor/link/command_frame.h"

namespace data_packet {

QByteArray fileMagicToController() { return QByteArray::fromHex("AAF1F2AA"); }
QByteArray configMagicStored() { return QByteArray::fromHex("AAFFFFAA"); }
QByteArray trailer() { return QByteArray::fromHex("FF8889"); }

// Must be the last step: a later change to bytes 0-522 would make the checksum wrong. The checksum
// sits at 523 and the trailer at 524-526, which ends the 527 bytes exactly.
void seal(QByteArray& packet)
{
    packet.resize(kLength);
    packet[kChecksumOffset] = char(controller_protocol::checksum(packet, kChecksumOffset));
    packet.replace(kTrailerOffset, 3, trailer());
}

}  // namespace data_packet

namespace {

QByteArray fileFrame(quint8 modelCode, file_frame::Step step, int fileNo, int fileIndex, int number)
{
    CommandFrame frame(file_frame::kLength, file_frame::kCommand, modelCode, step);
    frame.set(file_frame::fileNo.offset, std::uint8_t(fileNo));
    frame.set(file_frame::fileIndex.offset, std::uint8_t(fileIndex));
    // The number has three bytes, so it goes through a small buffer of its own. It carries at most
    // 0xFFFFFF; larger values don't fit.
    QByteArray numberBytes(3, '\0');
    writeField(numberBytes, Field{0, 3}, std::uint32_t(number));
    frame.setBytes(file_frame::number.offset, numberBytes);
    return frame.finish();
}

}  // namespace

QByteArray fileHeaderRequest(quint8 modelCode, int fileNo, int fileIndex)
{
    // The size is not known yet when the header is asked for, so the number is 0.
    return fileFrame(modelCode, file_frame::Header, fileNo, fileIndex, 0);
}

QByteArray filePacketRequest(quint8 modelCode, int fileNo, int fileIndex, int packetNo)
{
    return fileFrame(modelCode, file_frame::PacketRequest, fileNo, fileIndex, packetNo);
}

QByteArray fileAnnouncement(quint8 modelCode, int fileNo, int fileIndex, int fileSize)
{
    return fileFrame(modelCode, file_frame::Announcement, fileNo, fileIndex, fileSize);
}

QByteArray configPartHeaderRequest(quint8 modelCode, int part)
{
    CommandFrame frame(config_frame::kLength, 0x82, modelCode, std::uint8_t(part));
    return frame.finish();
}

QByteArray configPacketRequest(quint8 modelCode, int part, int packetNo)
{
    CommandFrame frame(config_frame::kLength, 0x81, modelCode, std::uint8_t(part));
    // High byte first: packet 300 (0x012C) is sent as 01 2C.
    frame.set(config_frame::number.offset, std::uint8_t(packetNo >> 8));
    frame.set(config_frame::number.offset + 1, std::uint8_t(packetNo));
    return frame.finish();
}

QByteArray fileDataPacket(quint8 modelCode, int fileNo, int fileIndex, int packetNo, const QByteArray& payload)
{
    using namespace data_packet;
    Q_UNUSED(modelCode);
    // Starts zeroed, so a short payload leaves zeros behind it. With 100 bytes, the length field
    // says 100, bytes 11-110 hold data and 111-522 stay 0.
    QByteArray packet(kLength, '\0');
    packet.replace(0, 4, fileMagicToController());
    writeField(packet, payloadLength, std::uint32_t(payload.size()));
    writeField(packet, family, 0x6F);
    // The qualified names are needed because the parameters `fileIndex`, `fileNo` and `packetNo`
    // hide the fields of the same name.
    writeField(packet, data_packet::fileIndex, std::uint32_t(fileIndex));
    writeField(packet, data_packet::fileNo, std::uint32_t(fileNo));
    writeField(packet, data_packet::packetNo, std::uint32_t(packetNo));
    packet.replace(kPayloadOffset, std::min<int>(int(payload.size()), kPayloadBytes), payload.left(kPayloadBytes));
    seal(packet);
    return packet;
}

QByteArray storedConfigPacket(const QByteArray& received)
{
    using namespace data_packet;
    QByteArray packet = received.left(kLength);
    packet.resize(kLength);
    // Byte 2 is the third byte of the magic, FF in the stored form. The checksum covers it and the
    // family byte, hence the new seal.
    packet[2] = char(0xFF);
    writeField(packet, family, 0x80);
    seal(packet);
    return packet;
}

QByteArray configPacketToSend(const QByteArray& stored, quint8 modelCode)
{
    using namespace data_packet;
    QByteArray packet = stored.left(kLength);
    packet.resize(kLength);
    // The model code is written on sending, not on storing, so the packet carries the code the
    // caller passes now. `stored` itself is unchanged.
    writeField(packet, data_packet::fileIndex, modelCode);
    seal(packet);
    return packet;
}

std::optional<FileReply> decodeFileReply(const QByteArray& frame)
{
    // The length is tested first, because `at(2)` needs the byte to exist. Longer frames are
    // accepted and their extra bytes ignored.
    if (frame.size() < file_frame::kLength || std::uint8_t(frame.at(2)) != file_frame::kCommand)
        return std::nullopt;
    return FileReply{int(readField(frame, file_frame::step)), int(readField(frame, file_frame::fileNo)),
                     int(readField(frame, file_frame::fileIndex)), int(readField(frame, file_frame::number))};
}

std::optional<ConfigReply> decodeConfigReply(const QByteArray& frame)
{
    // Only the length is tested, not the command. The caller must know which frame it has, since
    // `number` is a packet count in one and a packet number in another.
    if (frame.size() < config_frame::kLength)
        return std::nullopt;
    return ConfigReply{int(readField(frame, config_frame::part)), int(readField(frame, config_frame::number))};
}
