/*
 * Exchanges whole files with the PC in numbered packets. For a backup, the PC asks for the size
 * and then for each packet, and both are answered straight from the stored files. For a load, an
 * announcement must come first; its packets then collect in one IncomingFile shared by the
 * handlers, and the stored file is replaced only when the last packet is in. An interrupted load
 * therefore leaves the old file as it was.
 */
#include "sim/protocol/file_module.h"

#include "sim/core/command_registry.h"
#include "sim/core/wire.h"

#include <memory>

namespace roomsim {

using wire::at;

namespace {

constexpr std::uint8_t kFileCommand = 0x6F;
constexpr std::uint8_t kPacketRequest = 0x01;
constexpr std::uint8_t kHeaderRequest = 0x02;
constexpr std::uint8_t kPacketAcknowledge = 0x03;
constexpr std::uint8_t kAnnouncement = 0x04;
constexpr int kPayload = wire::kPacketPayloadLength;

bool validFile(int fileNo, int index)
{
    return index >= 1 && index <= lastFileIndex(fileNo);
}

// Rounds up: kPayload bytes need 1 packet, kPayload + 1 need 2, and 0 bytes give 0. The loading
// side raises that 0 to 1 by itself.
int packetCountOf(int size)
{
    return (size + kPayload - 1) / kPayload;
}

// A file the PC is loading into the controller; it replaces the stored file once complete.
struct IncomingFile {
    // Set by an accepted announcement and cleared only at power-up. It stays set after the last
    // packet, so a repeat of that packet still gets its acknowledgement.
    bool active = false;
    int fileNo = 0;
    int index = 0;
    int size = 0;
    int packetCount = 0;   // a 0-byte file still travels as one empty packet
    int received = 0;      // packets stored so far, in order
    QByteArray data;
};

QByteArray fileFrame(ControllerContext& ctx, std::uint8_t sub, int fileNo, int index, int value)
{
    QByteArray reply = wire::replyFrame(kFileCommand, ctx.model(), sub, 12);
    wire::put(reply, 6, static_cast<std::uint8_t>(fileNo));
    wire::put(reply, 7, static_cast<std::uint8_t>(index));
    wire::putBe24(reply, 8, value);
    return reply;
}

void onHeaderRequest(const Unit& in, ControllerContext& ctx)
{
    const int fileNo = at(in.bytes, 6);
    const int index = at(in.bytes, 7);
    if (!validFile(fileNo, index))
        return;
    const auto found = ctx.state().files.find({fileNo, index});
    // A valid number with no stored file is reported as size 0, just like an empty file.
    const int size = found == ctx.state().files.end() ? 0 : static_cast<int>(found->second.size());
    ctx.answerFrame(fileFrame(ctx, kHeaderRequest, fileNo, index, size));
}

void onPacketRequest(const Unit& in, ControllerContext& ctx)
{
    const int fileNo = at(in.bytes, 6);
    const int index = at(in.bytes, 7);
    const int packetNo = wire::be24(in.bytes, 8);
    if (!validFile(fileNo, index))
        return;
    const auto found = ctx.state().files.find({fileNo, index});
    if (found == ctx.state().files.end())
        return;
    const QByteArray& data = found->second;
    // An empty file has no packets to ask for, so even packet 1 goes unanswered.
    if (packetNo < 1 || packetNo > packetCountOf(static_cast<int>(data.size())))
        return;
    const int offset = (packetNo - 1) * kPayload;
    // The last packet carries only what is left: for kPayload + 100 bytes, packet 2 starts at
    // offset kPayload and has length 100. That length also goes into bytes 4 and 5.
    const int length = std::min<int>(kPayload, static_cast<int>(data.size()) - offset);
    QByteArray packet = wire::dataPacket(0xF2, 0xF1);
    wire::putBe16(packet, 4, length);
    wire::put(packet, 6, kFileCommand);
    wire::put(packet, 7, static_cast<std::uint8_t>(index));
    wire::put(packet, 8, static_cast<std::uint8_t>(fileNo));
    wire::putBe16(packet, 9, packetNo);
    // Exactly as many bytes are replaced as are put in, so the packet keeps its fixed size even
    // when the file part is short.
    packet.replace(wire::kPacketPayloadOffset, length, data.constData() + offset, length);
    wire::sealDataPacket(packet);
    ctx.answer(packet);
}

void onAnnouncement(const Unit& in, ControllerContext& ctx, IncomingFile& incoming)
{
    const int fileNo = at(in.bytes, 6);
    const int index = at(in.bytes, 7);
    const int size = wire::be24(in.bytes, 8);
    if (!validFile(fileNo, index))
        return;
    // A new announcement drops any unfinished load, its data included, so only one file can be
    // loading at a time.
    incoming = IncomingFile{};
    incoming.active = true;
    incoming.fileNo = fileNo;
    incoming.index = index;
    incoming.size = size;
    incoming.packetCount = std::max(1, packetCountOf(size));
    ctx.answerFrame(fileFrame(ctx, kAnnouncement, fileNo, index, size));
}

void onFilePacket(const Unit& in, ControllerContext& ctx, IncomingFile& incoming)
{
    const QByteArray& packet = in.bytes;
    const int index = at(packet, 7);
    const int fileNo = at(packet, 8);
    const int packetNo = wire::be16(packet, 9);
    if (!incoming.active || fileNo != incoming.fileNo || index != incoming.index)
        return;
    // Accepted numbers run from 1 to the next one due. With 3 packets received, 1 to 3 count as
    // repeats, 4 is new and 5 is ignored.
    if (packetNo < 1 || packetNo > incoming.received + 1 || packetNo > incoming.packetCount)
        return;  // ahead of what we have: the PC resends once it sees no acknowledgement
    // Only the next packet due is appended; appending a repeat would double its bytes in the file.
    if (packetNo == incoming.received + 1) {
        // The announced size decides how much of the payload belongs to the file.
        const int length = std::min(kPayload, incoming.size - (packetNo - 1) * kPayload);
        if (length > 0)
            incoming.data.append(packet.constData() + wire::kPacketPayloadOffset, length);
        incoming.received = packetNo;
        // Reached once per announcement, since a repeat never enters this branch. For a 0-byte
        // file the single packet adds nothing and an empty file is stored.
        if (incoming.received == incoming.packetCount) {
            ctx.state().files[{incoming.fileNo, incoming.index}] = incoming.data;
            ctx.markChanged();
        }
    }
    // A repeated packet is acknowledged again: the first acknowledgement may have been lost.
    ctx.answerFrame(fileFrame(ctx, kPacketAcknowledge, fileNo, index, packetNo));
}

}  // namespace

void installFileModule(CommandRegistry& registry)
{
    // The handlers below own this state jointly through their captures, which keeps it alive after
    // this function returns. Each call of the function makes a separate one.
    auto incoming = std::make_shared<IncomingFile>();
    registry.onCommand(kFileCommand, kHeaderRequest, onHeaderRequest);
    registry.onCommand(kFileCommand, kPacketRequest, onPacketRequest);
    registry.onCommand(kFileCommand, kAnnouncement,
                       [incoming](const Unit& in, ControllerContext& ctx) { onAnnouncement(in, ctx, *incoming); });
    registry.onUnit(UnitKind::FilePacket,
                    [incoming](const Unit& in, ControllerContext& ctx) { onFilePacket(in, ctx, *incoming); });
    // A load cut off by a restart cannot be continued; the PC has to announce the file again.
    registry.onPowerUp([incoming] { *incoming = IncomingFile{}; });
}

}  // namespace roomsim
