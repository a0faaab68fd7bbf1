/*
 * Serves and stores configuration parts packet by packet. Header requests answer with a packet
 * count, packet requests with the stored payload, and incoming packets are stored and then
 * acknowledged. All three treat one part number as a window on part 1, so both numbers reach the
 * same stored bytes. Requests that name an unknown part or a packet that is not stored get no
 * answer.
 */
#include "sim/protocol/config_module.h"

#include "sim/core/command_registry.h"
#include "sim/core/wire.h"

namespace roomsim {

using wire::at;

namespace {

constexpr std::uint8_t kPacketAcknowledge = 0x80;
constexpr std::uint8_t kPacketRequest = 0x81;
constexpr std::uint8_t kPartHeaderRequest = 0x82;
constexpr int kMaxPacketNumber = 0xFFFF;

bool storedPart(int part)
{
    for (int stored : ConfigLayout::kParts)
        if (stored == part)
            return true;
    return false;
}

// Where packet `packetNo` of `part` lives in the store: part 5 is a window on part 1.
bool locate(int part, int packetNo, int& storedPartNo, int& storedPacketNo)
{
    if (part == ConfigLayout::kRelabelledPart) {
        // With packets 20 to 36 the window holds 17: its packet 1 is stored packet 20 and its
        // packet 17 is stored packet 36. Nothing outside the window can be reached through this
        // part number.
        const int count = ConfigLayout::kRelabelledLast - ConfigLayout::kRelabelledFirst + 1;
        if (packetNo < 1 || packetNo > count)
            return false;
        storedPartNo = 1;
        storedPacketNo = packetNo + ConfigLayout::kRelabelledFirst - 1;
        return true;
    }
    if (!storedPart(part) || packetNo < 1 || packetNo > kMaxPacketNumber)
        return false;
    storedPartNo = part;
    storedPacketNo = packetNo;
    return true;
}

// For an ordinary part the count is its highest stored packet number, which equals the number of
// packets as long as there are no gaps. The window counts only what part 1 holds inside it: with
// 25 packets in part 1, the window reports 6.
int packetCount(const ControllerState& state, int part)
{
    if (part == ConfigLayout::kRelabelledPart) {
        int count = 0;
        const auto found = state.configParts.find(1);
        if (found != state.configParts.end())
            for (int p = ConfigLayout::kRelabelledFirst; p <= ConfigLayout::kRelabelledLast; ++p)
                count += found->second.count(p) ? 1 : 0;
        return count;
    }
    const auto found = state.configParts.find(part);
    return found == state.configParts.end() || found->second.empty() ? 0 : found->second.rbegin()->first;
}

QByteArray configFrame(ControllerContext& ctx, std::uint8_t command, int part, int value)
{
    QByteArray reply = wire::replyFrame(command, ctx.model(), static_cast<std::uint8_t>(part), 10);
    wire::putBe16(reply, 5, value);
    return reply;
}

void onPartHeaderRequest(const Unit& in, ControllerContext& ctx)
{
    const int part = at(in.bytes, 4);
    if (!storedPart(part) && part != ConfigLayout::kRelabelledPart)
        return;
    ctx.answerFrame(configFrame(ctx, kPartHeaderRequest, part, packetCount(ctx.state(), part)));
}

void onPacketRequest(const Unit& in, ControllerContext& ctx)
{
    const int part = at(in.bytes, 4);
    const int packetNo = wire::be16(in.bytes, 5);
    int storedPartNo = 0, storedPacketNo = 0;
    if (!locate(part, packetNo, storedPartNo, storedPacketNo))
        return;
    const auto partFound = ctx.state().configParts.find(storedPartNo);
    if (partFound == ctx.state().configParts.end())
        return;
    const auto packetFound = partFound->second.find(storedPacketNo);
    if (packetFound == partFound->second.end())
        return;
    QByteArray packet = wire::dataPacket(0xFF, 0x55);
    wire::put(packet, 6, kPacketAcknowledge);
    wire::put(packet, 7, ctx.model());
    // The answer carries the part and packet number as they were asked for, not the stored ones,
    // so a request through the window is answered in the window's own numbering.
    wire::put(packet, 8, static_cast<std::uint8_t>(part));
    wire::putBe16(packet, 9, packetNo);
    // The packet keeps its length only if the stored payload has the full payload length; sealing
    // comes last because it must see the final bytes.
    packet.replace(wire::kPacketPayloadOffset, wire::kPacketPayloadLength, packetFound->second);
    wire::sealDataPacket(packet);
    ctx.answer(packet);
}

void onConfigPacket(const Unit& in, ControllerContext& ctx)
{
    const int part = at(in.bytes, 8);
    const int packetNo = wire::be16(in.bytes, 9);
    int storedPartNo = 0, storedPacketNo = 0;
    if (!locate(part, packetNo, storedPartNo, storedPacketNo))
        return;
    // A part grows only at its end, so every packet up to its count can be served.
    if (storedPacketNo > packetCount(ctx.state(), storedPartNo) + 1)
        return;
    // Rewriting an existing packet is allowed, as is adding the next one. When part 1 holds 19
    // packets, window packet 1 (stored as 20) is accepted, but window packet 2 is dropped without
    // acknowledgement.
    ctx.state().configParts[storedPartNo][storedPacketNo] =
        in.bytes.mid(wire::kPacketPayloadOffset, wire::kPacketPayloadLength);
    ctx.markChanged();
    ctx.answerFrame(configFrame(ctx, kPacketAcknowledge, part, packetNo));
}

}  // namespace

void installConfigModule(CommandRegistry& registry)
{
    registry.onCommand(kPartHeaderRequest, onPartHeaderRequest);
    registry.onCommand(kPacketRequest, onPacketRequest);
    registry.onUnit(UnitKind::ConfigPacket, onConfigPacket);
}

}  // namespace roomsim
