/*
 * Decides from the bytes alone how much of a burst the next frame takes, how it is sealed and
 * which route it has; nothing is stored between calls. Normal mode tries the fixed packet and
 * report shapes first and then falls back to the length byte, while RDM mode uses only the length
 * byte. FD frames are then routed by the command in byte 2 and, for many commands, by the bytes
 * after it. An unknown command yields no destination, yet its bytes are still consumed, so the
 * frames behind it stay reachable. The length and waiting queries use the same shape table as the
 * cut, which keeps their answers consistent.
 */
#include "vantor/link/receive_routing.h"

#include <algorithm>
#include <initializer_list>

namespace receive_routing {

namespace {

constexpr int kFilePacket = 527;
constexpr int kEffectPacket = 526;
constexpr int kAirConditionerStatus = 9;
constexpr int kSceneKeyReport = 6;
constexpr std::uint8_t kReplyStart = 0xFD;

bool startsWith(const BurstBytes& b, std::initializer_list<std::uint8_t> head)
{
    int i = 0;
    for (std::uint8_t value : head) {
        // Bytes past the end read as 0, so a burst shorter than the head cannot match as long as
        // the head contains no zero byte.
        if (b.at(i++) != value)
            return false;
    }
    return true;
}

bool oneOf(std::uint8_t value, std::initializer_list<std::uint8_t> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The default size 0 passes on the frame at its own length, padded to the minimum record size.
Destination to(ReceiveRoute route, int recordSize = 0)
{
    return Destination{route, recordSize};
}

Cut packet(const BurstBytes& b, int length, Seal seal, std::optional<Destination> destination)
{
    Cut c;
    // A packet with missing bytes ends the pass instead of being handed over in part: 300 bytes of
    // a 527-byte packet yield no frame at all.
    if (b.available < length) {
        c.stop = true;
        return c;
    }
    c.length = length;
    c.seal = seal;
    c.destination = destination;
    return c;
}

// Sub-command 0x03 serves two routes, told apart by byte 6: 0x48 is the controller's own rate and
// 0xA5 an acknowledgement. Other codes there are skipped.
std::optional<Destination> routeSystem(const BurstBytes& f)
{
    const std::uint8_t sub = f.at(4);
    const std::uint8_t code = f.at(6);
    switch (sub) {
    case 0x01: return to(ReceiveRoute::SceneFunctionSettings, 20);
    case 0x02: return to(ReceiveRoute::CentralControlSettings, 20);
    case 0x03:
        if (code == 0x48 || code == 0x96)
            return to(ReceiveRoute::ControllerOwnRate, 20);
        if (oneOf(code, {0xA5, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB}))
            return to(ReceiveRoute::RateAcknowledged, 20);
        return std::nullopt;
    case 0x06: return to(ReceiveRoute::EffectChannelTestResult, 64);
    case 0x08: return to(ReceiveRoute::FormatFinished);
    case 0x64: return to(ReceiveRoute::CopyFinished);
    case 0x0B: return to(ReceiveRoute::RestartNotice);
    case 0xF6: return to(ReceiveRoute::DmxChannelTestResult, 64);
    default: return std::nullopt;
    }
}

std::optional<Destination> routePatch(const BurstBytes& f)
{
    // For sub-commands 0x01 to 0x03 this byte selects read, write or a whole-table action. The
    // others route without looking at it.
    const std::uint8_t action = f.at(5);
    switch (f.at(4)) {
    case 0x01:
        if (action == 0x00) return to(ReceiveRoute::LampEntryRead, 32);
        if (action == 0x01) return to(ReceiveRoute::LampEntryWritten, 32);
        if (action == 0xFF) return to(ReceiveRoute::AllLampsDeleted);
        return std::nullopt;
    case 0x02:
        if (action == 0x00) return to(ReceiveRoute::LampGroupRead, 40);
        if (action == 0x01) return to(ReceiveRoute::LampGroupWritten, 40);
        if (action == 0xFF) return to(ReceiveRoute::AllLampGroupsDeleted);
        return std::nullopt;
    case 0x03:
        if (action == 0x00 || action == 0x01) return to(ReceiveRoute::LibrarySlotNames, 180);
        if (action == 0xF1) return to(ReceiveRoute::LibrarySaved);
        return std::nullopt;
    case 0x04: return to(ReceiveRoute::ChannelData, 46);
    case 0x05: return to(ReceiveRoute::RefreshRequested);
    case 0x11: return to(ReceiveRoute::RdmModeSwitch, 20);
    default: return std::nullopt;
    }
}

std::optional<Destination> routeSound(const BurstBytes& f)
{
    // Required only by the three sub-commands that test it; 0x0B and 0x10 route whatever byte 5
    // holds.
    const bool readOrWrite = f.at(5) == 0 || f.at(5) == 1;
    switch (f.at(4)) {
    case 0x0B: return to(ReceiveRoute::SoundSceneProgram, 70);
    case 0x0D: return readOrWrite ? std::optional(to(ReceiveRoute::SoundSliceList, 64)) : std::nullopt;
    case 0x0C: return readOrWrite ? std::optional(to(ReceiveRoute::SoundOrder, 64)) : std::nullopt;
    case 0x0E: return readOrWrite ? std::optional(to(ReceiveRoute::SoundSliceFlags, 95)) : std::nullopt;
    case 0x10: return to(ReceiveRoute::SoundControlSettings, 32);
    default: return std::nullopt;
    }
}

std::optional<Destination> routeEffect(const BurstBytes& f)
{
    const std::uint8_t sub = f.at(4);
    // Sub-command 0 is also what a frame too short to have a byte 4 reads as, so byte 5 must match
    // before it is routed.
    if (sub == 0x00)
        return f.at(5) == 0x9D ? std::optional(to(ReceiveRoute::DmxRecording, 20)) : std::nullopt;
    if (oneOf(sub, {0x01, 0x03, 0x21, 0x22, 0x31, 0x32, 0x33, 0x41, 0x42, 0x51, 0x52}))
        return to(ReceiveRoute::EffectTabRecord, 32);
    if (oneOf(sub, {0x0A, 0x0B, 0x80, 0x81}))
        return to(ReceiveRoute::EffectWideTabRecord, 64);
    switch (sub) {
    case 0x0D: return to(ReceiveRoute::EffectGroupBlocks, 112);
    case 0x11: return to(ReceiveRoute::EffectBlockEnableBitmaps, 95);
    case 0x91: return to(ReceiveRoute::DmxRecordingSegments, 80);
    case 0xA6: return to(ReceiveRoute::DmxSegmentEnableMask, 20);
    case 0xA1: return to(ReceiveRoute::EffectDataReply, 20);
    case 0xA4:
    case 0xA5: return to(ReceiveRoute::DmxRecordingDialog, 20);
    case 0xA7:
    case 0xA8: return to(ReceiveRoute::EffectTabList, 20);
    case 0xA9: return to(ReceiveRoute::CustomPoints, 30);
    default: return std::nullopt;
    }
}

}  // namespace

// Expects a view limited to one frame, as `cut` builds it. With a longer view, a short frame would
// be routed by bytes of the one behind it.
std::optional<Destination> routeReply(const BurstBytes& f)
{
    switch (f.at(2)) {
    case 0xC9: return to(ReceiveRoute::ConnectionReply);
    case 0x31:
    case 0x32: return to(ReceiveRoute::SceneLightRecord, 95);
    case 0x64: return routeSystem(f);
    case 0x60: return routePatch(f);
    case 0x62: return routeSound(f);
    case 0x35:
    case 0x36: return to(ReceiveRoute::AmbientLightStep, 95);
    case 0xD3: return to(ReceiveRoute::CentralControlCodeItem, 64);
    case 0xD4: return to(ReceiveRoute::CentralControlLearnedCode, 20);
    case 0x63: return f.at(4) == 0x02 ? std::optional(to(ReceiveRoute::AirConditionerSettings, 20)) : std::nullopt;
    case 0x80: return to(ReceiveRoute::ConfigPacketAcknowledged, 10);
    case 0x82: return to(ReceiveRoute::ConfigPartHeader, 10);
    case 0x6F:
        return oneOf(f.at(4), {0x02, 0x03, 0x04}) ? std::optional(to(ReceiveRoute::FileTransferReply, 12))
                                                 : std::nullopt;
    case 0x61: return routeEffect(f);
    case 0x65:
        if (f.at(4) == 0x04) return to(ReceiveRoute::FogMachineSteps, 30);
        if (f.at(4) == 0x01) return to(ReceiveRoute::FogMachinePage, 40);
        return std::nullopt;
    case 0xDB: return to(ReceiveRoute::DeviceInformation, 90);
    default: return std::nullopt;
    }
}

// Repeats the mode switch and restart rules of the normal table, so these two are heard in both
// modes. Other normal-mode commands are consumed without a route.
std::optional<Destination> routeRdmReply(const BurstBytes& f)
{
    const std::uint8_t sub = f.at(4);
    const std::uint8_t kind = f.at(5);
    switch (f.at(2)) {
    case 0xCD:
        // The controller's own length byte says how much of the 60-byte record it fills.
        if (sub == 0xFE && (kind == 0x41 || kind == 0x21))
            return to(ReceiveRoute::RdmDeviceData, 60);
        return std::nullopt;
    case 0xCC:
        if (oneOf(sub, {0x00, 0x01, 0x05, 0x08, 0x0B, 0x0C}) && kind == 0x21)
            return to(ReceiveRoute::RdmReply, 50);
        if (sub == 0x03 && kind == 0x31)
            return to(ReceiveRoute::RdmPage);
        return std::nullopt;
    case 0x60:
        return sub == 0x11 ? std::optional(to(ReceiveRoute::RdmModeSwitch, 20)) : std::nullopt;
    case 0x64:
        // A restarting controller has left RDM mode; the program must hear it in either mode.
        return sub == 0x0B ? std::optional(to(ReceiveRoute::RestartNotice)) : std::nullopt;
    default:
        return std::nullopt;
    }
}

namespace {

// A data packet or short report of normal mode: its length and where it goes (none: ignored).
struct Shape {
    int length;
    Seal seal;
    std::optional<Destination> destination;
};

// The same four heads as in `fixedShape`, kept as a table so that `awaitsMore` can compare a
// partial head. A packet type added in one place must be added in the other.
constexpr std::uint8_t kPacketHeads[][4] = {
    {0xAA, 0xFF, 0x55, 0xAA}, {0xAA, 0xF2, 0xF1, 0xAA}, {0xAA, 0xF8, 0xF9, 0xAA}, {0xAA, 0xF6, 0xF7, 0xAA}};

// Recognises a packet by its first four bytes even when the rest is missing, so the returned
// length may exceed the burst; callers must compare it with the bytes at hand.
std::optional<Shape> fixedShape(const BurstBytes& b)
{
    if (startsWith(b, {0xAA, 0xFF, 0x55, 0xAA}))
        return Shape{kFilePacket, Seal::PacketSum, to(ReceiveRoute::ConfigurationPacket, kFilePacket)};
    if (startsWith(b, {0xAA, 0xF2, 0xF1, 0xAA}))
        return Shape{kFilePacket, Seal::PacketSum, to(ReceiveRoute::FileDataPacket, kFilePacket)};
    if (startsWith(b, {0xAA, 0xF8, 0xF9, 0xAA})) {
        // A packet with this head but other marker bytes keeps its shape and loses only its
        // destination, so all 527 bytes are skipped together and its payload is never searched for
        // frames.
        const bool timeLine = b.at(6) == 0x61 && b.at(8) == 0x0E;
        return Shape{kFilePacket, Seal::BlocksPacketSum,
                     timeLine ? std::optional(to(ReceiveRoute::EffectTimeLinePacket, kFilePacket)) : std::nullopt};
    }
    if (startsWith(b, {0xAA, 0xF6, 0xF7, 0xAA})) {
        const bool effect = b.at(6) == 0x61;
        return Shape{kEffectPacket, Seal::None,
                     effect ? std::optional(to(ReceiveRoute::EffectDataPacket, kEffectPacket)) : std::nullopt};
    }
    // A report is accepted only once its telling byte is present and right. Otherwise 0xCA is no
    // shape, and `cut` takes byte 1 as a length like for any unknown start.
    if (b.at(0) == 0xCA && b.available >= kAirConditionerStatus && b.at(8) == 0xB9)
        return Shape{kAirConditionerStatus, Seal::None,
                     to(ReceiveRoute::AirConditionerStatus, kAirConditionerStatus)};
    if (b.at(0) == 0xFC && b.available >= kSceneKeyReport && b.at(4) == 0xB9) {
        // These two kinds are still cut as 6-byte reports, so the bytes behind them remain
        // aligned.
        const bool ignored = b.at(1) == 0xBA || b.at(1) == 0xB6;
        return Shape{kSceneKeyReport, Seal::None,
                     ignored ? std::nullopt : std::optional(to(ReceiveRoute::SceneKeyReport, kSceneKeyReport))};
    }
    return std::nullopt;
}

}  // namespace

Cut cut(const BurstBytes& b, bool rdmMode)
{
    if (!rdmMode) {
        if (const std::optional<Shape> shape = fixedShape(b))
            return packet(b, shape->length, shape->seal, shape->destination);
    }

    Cut c;
    const int declared = b.at(1);
    // A length of 0 would take nothing and leave the read position where it is, so the pass ends.
    if (declared == 0) {
        c.stop = true;
        return c;
    }
    if (b.at(0) == kReplyStart) {
        if (declared > b.available) {
            c.stop = true;
            return c;
        }
        c.length = declared;
        c.seal = Seal::ReplySum;
        // Narrowed to the declared length so that routing cannot see the next frame. In a 5-byte
        // 64/03 frame, byte 6 reads as 0 and no rate route is chosen, even if more bytes follow.
        const BurstBytes frame{b.data, c.length};
        c.destination = rdmMode ? routeRdmReply(frame) : routeReply(frame);
        return c;
    }
    // Bytes with an unknown start are skipped by their second byte, without seal or destination. A
    // value of 200 with 12 bytes left takes those 12; a value of 3 moves on by 3.
    c.length = std::min(declared, b.available);
    return c;
}

std::optional<int> knownLength(const BurstBytes& b, bool rdmMode)
{
    if (!rdmMode) {
        if (const std::optional<Shape> shape = fixedShape(b))
            return shape->length;
    }
    const int declared = b.at(1);
    // The minimum also rejects a lone 0xFD, whose missing length byte reads as 0. `awaitsMore`
    // handles that case separately.
    if (b.at(0) == kReplyStart && declared >= kMinimumCut)
        return declared;
    return std::nullopt;
}

bool awaitsMore(const BurstBytes& b, bool rdmMode)
{
    if (b.available <= 0)
        return false;
    // A known length settles the matter: an FD frame declaring 40 bytes with 12 present is waited
    // for, and one with all 40 is not.
    if (const std::optional<int> length = knownLength(b, rdmMode))
        return *length > b.available;
    if (b.at(0) == kReplyStart)
        return b.available < 2;  // the length byte is still on its way
    // Packet heads and reports exist only in normal mode, so waiting for them here would hold back
    // bytes that no RDM rule could complete.
    if (rdmMode)
        return false;
    // With four bytes present, `fixedShape` has already recognised any full head. The limit also
    // keeps the comparison inside the four-byte table rows.
    if (b.available < 4) {
        for (const auto& head : kPacketHeads) {
            // Compares only the bytes present: AA alone fits each head, AA F2 fits one, and AA 00
            // fits none and is not waited for.
            if (std::equal(b.data, b.data + b.available, head))
                return true;
        }
    }
    // Reports are told by a byte near their end.
    return (b.at(0) == 0xCA && b.available < kAirConditionerStatus)
           || (b.at(0) == 0xFC && b.available < kSceneKeyReport);
}

}  // namespace receive_routing
