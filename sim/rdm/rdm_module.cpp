/*
 * Answers as an RDM controller: it switches the RDM state, reports how many fixtures it found and
 * relays get and set requests to one of them. The handlers share one flag that the state switch
 * sets and a power-up clears; while it is false, count and relay frames get no answer. Relayed
 * requests go by their kind byte to onRead or onWrite, which look the fixture up in
 * ControllerState::rdmLine and reply through answerFixture. An unknown or silent fixture gives no
 * answer, so the client sees a timeout and not an error.
 */
#include "sim/rdm/rdm_module.h"

#include "sim/core/command_registry.h"

#include <memory>

namespace roomsim {
namespace {

constexpr std::uint8_t kPatch = 0x60;
constexpr std::uint8_t kStateSwitch = 0x11;
constexpr std::uint8_t kEnter = 0xF1;
constexpr std::uint8_t kLeave = 0xF0;
constexpr std::uint8_t kRequest = 0xCC;
constexpr std::uint8_t kDeviceData = 0xCD;
constexpr std::uint8_t kDeviceDataSub = 0xFE;
constexpr std::uint8_t kCountQuery = 0x40;
constexpr std::uint8_t kGet = 0x20;
constexpr std::uint8_t kSet = 0x30;

enum Code : std::uint8_t {
    kUid = 0x00,
    kInformation = 0x01,
    kAddress = 0x03,
    kModel = 0x05,
    kStatus = 0x06,
    kOrientation = 0x08,
    kReset = 0x0A,
    kMotor = 0x0B,
    kChannelMode = 0x0C,
};

using Uid = std::array<std::uint8_t, 6>;

// The target UID sits in bytes 6 to 11, the same place where answerFixture puts it in the reply.
Uid targetOf(const QByteArray& in)
{
    Uid uid;
    for (int i = 0; i < 6; ++i)
        uid[std::size_t(i)] = wire::at(in, 6 + i);
    return uid;
}

// FD len CC model code kind uid n data sum
void answerFixture(ControllerContext& ctx, std::uint8_t code, std::uint8_t kind, const Uid& uid, const QByteArray& data)
{
    // Thirteen bytes precede the data and the sum follows it, hence 14: an answer with one data
    // byte is 15 bytes long.
    QByteArray frame = wire::replyFrame(kRequest, ctx.model(), code, 14 + int(data.size()));
    wire::put(frame, 5, kind);
    for (int i = 0; i < 6; ++i)
        wire::put(frame, 6 + i, uid[std::size_t(i)]);
    wire::put(frame, 12, std::uint8_t(data.size()));
    for (int i = 0; i < data.size(); ++i)
        wire::put(frame, 13 + i, std::uint8_t(data.at(i)));
    ctx.answerFrame(frame);
}

QByteArray information(const RdmFixture& f)
{
    // The layout is that of the RDM device information answer, 16-bit fields high byte first:
    // start address 33 is written as 00 21. The last three bytes, sub-device count and sensor
    // count, are zero.
    QByteArray info(19, '\0');
    wire::put(info, 0, 1);  // protocol 1.0
    wire::put(info, 1, 0);
    wire::putBe16(info, 2, f.deviceModelId);
    wire::putBe16(info, 4, f.productCategory);
    for (int i = 0; i < 4; ++i)
        wire::put(info, 6 + i, f.softwareVersion[std::size_t(i)]);
    wire::putBe16(info, 10, f.footprint);
    wire::put(info, 12, std::uint8_t(f.personality));
    wire::put(info, 13, std::uint8_t(f.personalityCount));
    wire::putBe16(info, 14, f.startAddress);
    wire::putBe16(info, 16, 0);
    wire::put(info, 18, 0);
    return info;
}

void onRead(ControllerContext& ctx, std::uint8_t code, const QByteArray& in)
{
    RdmLine& line = ctx.state().rdmLine;
    // An answer's kind is the request's plus one: get 0x20 is answered with 0x21, set 0x30 with
    // 0x31.
    const std::uint8_t kRead = kGet + 1;
    if (code == kUid) {
        // Discovery goes by position because the client doesn't know the UIDs yet. Byte 6 counts
        // from 0, so 2 picks the third fixture, and the answer carries that fixture's UID with the
        // index as its data. A position past the end stays unanswered.
        const int index = wire::at(in, 6);  // every target byte is index - 1
        if (index >= int(line.fixtures.size()) || line.fixtures[std::size_t(index)].silent)
            return;
        answerFixture(ctx, kUid, kRead, line.fixtures[std::size_t(index)].uid, QByteArray(1, char(index)));
        return;
    }
    const Uid uid = targetOf(in);
    const RdmFixture* f = line.find(uid);
    if (!f || f->silent)
        return;
    switch (code) {
    case kInformation: answerFixture(ctx, code, kRead, uid, information(*f)); break;
    // Longer model texts are cut to 32 bytes; the count byte in the answer gives the length
    // actually sent.
    case kModel: answerFixture(ctx, code, kRead, uid, f->modelText.left(32)); break;
    case kOrientation: answerFixture(ctx, code, kRead, uid, QByteArray(1, char(f->orientation))); break;
    case kMotor: answerFixture(ctx, code, kRead, uid, QByteArray(1, char(f->motor))); break;
    case kChannelMode: answerFixture(ctx, code, kRead, uid, QByteArray(1, char(f->personality))); break;
    // Address, status and reset have no read of their own; the start address is read as part of
    // the information answer.
    default: break;
    }
}

void onWrite(ControllerContext& ctx, std::uint8_t code, const QByteArray& in)
{
    const Uid uid = targetOf(in);
    RdmFixture* f = ctx.state().rdmLine.find(uid);
    if (!f || f->silent)
        return;
    const int length = wire::at(in, 12);
    // Byte 12 gives the data length and so the width of the value: 02 00 21 is read as 33, 01 05
    // as 5.
    const int value = length >= 2 ? wire::be16(in, 13) : wire::at(in, 13);
    switch (code) {
    case kAddress:
        if (value >= 1 && value <= 512)
            f->startAddress = value;
        // Answered without data even when the address was out of range and the old one kept, so an
        // answer doesn't prove the change; reading the information does.
        answerFixture(ctx, code, kSet + 1, uid, {});
        break;
    // Status, orientation, motor and channel mode are written without an answer. A client has to
    // read a value back to confirm it.
    case kStatus: f->on = value != 0; break;
    case kOrientation:
        if (value == 1 || value == 2)
            f->orientation = value;
        break;
    case kReset:
        // Only the value 1 resets. The four fields return to the defaults of RdmFixture, while the
        // identify status stays as it was. The answer has the get kind 0x21, unlike the answer to
        // an address write.
        if (value == 1) {
            f->startAddress = 1;
            f->orientation = 1;
            f->motor = 0;
            f->personality = 1;
            answerFixture(ctx, code, kGet + 1, uid, {});
        }
        break;
    case kMotor: f->motor = std::uint8_t(value); break;
    case kChannelMode:
        if (value >= 1 && value <= 100)
            f->personality = value;
        break;
    default: break;
    }
}

}  // namespace

void installRdmModule(CommandRegistry& registry)
{
    // The RDM state is the controller's runtime state: a restart leaves it.
    auto active = std::make_shared<bool>(false);
    // Each lambda holds its own copy of the shared pointer, so the flag outlives this function and
    // all of them see the same value.
    registry.onPowerUp([active] { *active = false; });

    registry.onCommand(kPatch, kStateSwitch, [active](const Unit& in, ControllerContext& ctx) {
        const std::uint8_t wanted = wire::at(in.bytes, 6);
        // Any other value leaves the state alone and gets no answer; a valid one is echoed in byte
        // 6.
        if (wanted != kEnter && wanted != kLeave)
            return;
        *active = wanted == kEnter;
        QByteArray reply = wire::replyFrame(kPatch, ctx.model(), kStateSwitch, 20);
        wire::put(reply, 6, wanted);
        ctx.answerFrame(reply);
    });
    registry.onCommand(kDeviceData, [active](const Unit& in, ControllerContext& ctx) {
        if (!*active || wire::at(in.bytes, 4) != kDeviceDataSub || wire::at(in.bytes, 5) != kCountQuery)
            return;
        const RdmLine& line = ctx.state().rdmLine;
        QByteArray reply = wire::replyFrame(kDeviceData, ctx.model(), kDeviceDataSub, 16);
        wire::put(reply, 5, line.countAnswerKind);
        // A configured count takes the place of the real one. With 150 reported and three fixtures
        // on the line, index reads from 3 on get no answer.
        wire::put(reply, 13, std::uint8_t(line.reportedCount.value_or(int(line.fixtures.size()))));
        ctx.answerFrame(reply);
    });
    registry.onCommand(kRequest, [active](const Unit& in, ControllerContext& ctx) {
        if (!*active)
            return;
        const std::uint8_t code = wire::at(in.bytes, 4);
        const std::uint8_t kind = wire::at(in.bytes, 5);
        if (kind == kGet)
            onRead(ctx, code, in.bytes);
        else if (kind == kSet)
            onWrite(ctx, code, in.bytes);
    });
}

}  // namespace roomsim
