#pragma once
#include "vantor/link/field_table.h"

#include <QByteArray>

#include <optional>

// File exchange frames, command 0x6F, 12 bytes.
namespace file_frame {
inline constexpr int kLength = 12;
inline constexpr quint8 kCommand = 0x6F;
inline constexpr Field step{4, 1};       // 1 packet, 2 header, 3 acknowledgement, 4 announcement
inline constexpr Field fileNo{6, 1};
inline constexpr Field fileIndex{7, 1};
inline constexpr Field number{8, 3};     // file size or packet number, 24 bit
enum Step : quint8 { PacketRequest = 1, Header = 2, PacketAck = 3, Announcement = 4 };
}  // namespace file_frame

// Configuration frames, 10 bytes: 0x82 part header, 0x81 packet request, 0x80 acknowledgement.
namespace config_frame {
inline constexpr int kLength = 10;
inline constexpr Field part{4, 1};
inline constexpr Field number{5, 2};     // packet count or packet number, 16 bit
}  // namespace config_frame

// The 527-byte data packet of files and configuration parts.
namespace data_packet {
inline constexpr int kLength = 527;
inline constexpr Field payloadLength{4, 2};
inline constexpr Field family{6, 1};
inline constexpr Field fileIndex{7, 1};  // model code in configuration packets sent by the PC
inline constexpr Field fileNo{8, 1};     // the part in configuration packets
inline constexpr Field packetNo{9, 2};
inline constexpr int kPayloadOffset = 11;
inline constexpr int kPayloadBytes = 512;
inline constexpr int kChecksumOffset = 523;
inline constexpr int kTrailerOffset = 524;

QByteArray fileMagicToController();     // AA F1 F2 AA
QByteArray configMagicStored();         // AA FF FF AA
QByteArray trailer();                   // FF 88 89

// Fills checksum (sum of bytes 0-522) and trailer.
void seal(QByteArray& packet);
}  // namespace data_packet

QByteArray fileHeaderRequest(quint8 modelCode, int fileNo, int fileIndex);
QByteArray filePacketRequest(quint8 modelCode, int fileNo, int fileIndex, int packetNo);
QByteArray fileAnnouncement(quint8 modelCode, int fileNo, int fileIndex, int fileSize);
QByteArray configPartHeaderRequest(quint8 modelCode, int part);
QByteArray configPacketRequest(quint8 modelCode, int part, int packetNo);

// A file data packet to the controller with `payload` (at most 512 bytes).
QByteArray fileDataPacket(quint8 modelCode, int fileNo, int fileIndex, int packetNo, const QByteArray& payload);

// A configuration packet as received, rewritten into its stored form.
QByteArray storedConfigPacket(const QByteArray& received);
// A stored configuration packet made ready to send: model code in byte 7, sealed.
QByteArray configPacketToSend(const QByteArray& stored, quint8 modelCode);

struct FileReply {
    int step;
    int fileNo;
    int fileIndex;
    int number;
};
std::optional<FileReply> decodeFileReply(const QByteArray& frame);

struct ConfigReply {
    int part;
    int number;
};
std::optional<ConfigReply> decodeConfigReply(const QByteArray& frame);
