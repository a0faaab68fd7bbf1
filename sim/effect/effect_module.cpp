#include "sim/effect/effect_module.h"

#include "sim/core/command_registry.h"
#include "sim/core/wire.h"
#include "sim/effect/effect_program_image.h"

#include <algorithm>

namespace roomsim {

using wire::at;
namespace img = effect_image;

namespace {

constexpr std::uint8_t kEffect = 0x61;
constexpr std::uint8_t kSystem = 0x64;
constexpr std::uint8_t kCopyFinished = 0x64;
constexpr int kEffectFile = 17;

constexpr std::uint8_t kGroupBlocks = 0x0D;
constexpr std::uint8_t kBitmaps = 0x11;
constexpr std::uint8_t kProgram = 0x10;
constexpr std::uint8_t kSegments = 0x91;
constexpr std::uint8_t kSegmentMask = 0xA6;
constexpr std::uint8_t kModeCopy = 0x0B;

constexpr std::uint8_t kRead = 0;
constexpr std::uint8_t kWrite = 1;
constexpr std::uint8_t kReadAllGroups = 2;
constexpr std::uint8_t kCopyAction = 4;

constexpr int kActionByte = 5;
constexpr int kModeByte = 7;
constexpr int kGroupsPerPacket = 10;
constexpr int kEntriesPerPacket = 102;  // the last one ends at byte 523

bool isMode(int mode)
{
    return mode >= 1 && mode <= 16;
}

QByteArray image(ControllerContext& ctx, int mode)
{
    const auto found = ctx.state().files.find({kEffectFile, mode});
    return img::normalised(found == ctx.state().files.end() ? QByteArray() : found->second);
}

void store(ControllerContext& ctx, int mode, const QByteArray& program)
{
    ctx.state().files[{kEffectFile, mode}] = program;
    ctx.markChanged();
}

QByteArray reply(ControllerContext& ctx, std::uint8_t sub, int length, int mode)
{
    QByteArray frame = wire::replyFrame(kEffect, ctx.model(), sub, length);
    wire::put(frame, kModeByte, std::uint8_t(mode));
    return frame;
}

// All groups' blocks in three packets of ten groups; the count byte says how many blocks the
// groups hold, even when fewer fit.
void answerAllGroups(ControllerContext& ctx, const QByteArray& program)
{
    for (int packetNo = 1; packetNo <= 3; ++packetNo) {
        QByteArray packet = wire::dataPacket(0xF8, 0xF9);
        wire::put(packet, 6, kEffect);
        wire::put(packet, 8, 0x0E);
        wire::put(packet, 12, std::uint8_t(packetNo));
        int total = 0;
        int written = 0;
        for (int group = (packetNo - 1) * kGroupsPerPacket + 1; group <= packetNo * kGroupsPerPacket; ++group) {
            const int count = std::min<int>(at(program, img::kCounts + group - 1), img::kBlocks);
            for (int b = 0; b < count; ++b, ++total) {
                if (written == kEntriesPerPacket)
                    continue;
                const int entry = 14 + 5 * written++;
                wire::put(packet, entry, std::uint8_t(group));
                img::putLe16(packet, entry + 1, img::le16(program, img::blockAt(group, b)));
                img::putLe16(packet, entry + 3, img::le16(program, img::blockAt(group, b) + 2));
            }
        }
        wire::put(packet, 13, std::uint8_t(std::min(total, 255)));
        if (written < kEntriesPerPacket) {
            wire::sealDataPacket(packet);
        } else {
            // The entries reach the checksum byte; only the trailer follows them.
            wire::put(packet, 524, 0xFF);
            wire::put(packet, 525, 0x88);
            wire::put(packet, 526, 0x89);
        }
        ctx.answer(packet);
    }
}

void onGroupBlocks(const Unit& in, ControllerContext& ctx)
{
    const int mode = at(in.bytes, kModeByte);
    if (!isMode(mode))
        return;
    const std::uint8_t action = at(in.bytes, kActionByte);
    QByteArray program = image(ctx, mode);
    const int group = at(in.bytes, 8);
    if (action == kReadAllGroups) {
        answerAllGroups(ctx, program);
        return;
    }
    if (group < 1 || group > img::kGroups)
        return;
    if (action == kWrite) {
        const int count = std::min<int>(at(in.bytes, 9), img::kBlocks);
        for (int b = 0; b < img::kBlocks; ++b) {
            const int entry = 10 + 5 * b;
            img::putLe16(program, img::blockAt(group, b), b < count ? img::le16(in.bytes, entry + 1) : 0);
            img::putLe16(program, img::blockAt(group, b) + 2, b < count ? img::le16(in.bytes, entry + 3) : 0);
        }
        wire::put(program, img::kCounts + group - 1, std::uint8_t(count));
        store(ctx, mode, program);
    } else if (action == kRead) {
        QByteArray frame = reply(ctx, kGroupBlocks, 112, mode);
        const int count = std::min<int>(at(program, img::kCounts + group - 1), img::kBlocks);
        wire::put(frame, 8, std::uint8_t(group));
        wire::put(frame, 9, std::uint8_t(count));
        for (int b = 0; b < count; ++b) {
            wire::put(frame, 10 + 5 * b, std::uint8_t(group));
            img::putLe16(frame, 11 + 5 * b, img::le16(program, img::blockAt(group, b)));
            img::putLe16(frame, 13 + 5 * b, img::le16(program, img::blockAt(group, b) + 2));
        }
        ctx.answerFrame(frame);
    }
}

void onBitmaps(const Unit& in, ControllerContext& ctx)
{
    const int mode = at(in.bytes, kModeByte);
    if (!isMode(mode))
        return;
    QByteArray program = image(ctx, mode);
    const std::uint8_t action = at(in.bytes, kActionByte);
    if (action == kWrite) {
        program.replace(img::kBitmaps, img::kBlocks * 4, in.bytes.mid(10, img::kBlocks * 4).leftJustified(img::kBlocks * 4, '\0'));
        store(ctx, mode, program);
    } else if (action == kRead) {
        QByteArray frame = reply(ctx, kBitmaps, 95, mode);
        wire::put(frame, 9, img::kBlocks);
        frame.replace(10, img::kBlocks * 4, program.mid(img::kBitmaps, img::kBlocks * 4));
        ctx.answerFrame(frame);
    }
}

void onProgram(const Unit& in, ControllerContext& ctx)
{
    const int mode = at(in.bytes, kModeByte);
    if (!isMode(mode))
        return;
    QByteArray program = image(ctx, mode);
    const std::uint8_t action = at(in.bytes, kActionByte);
    if (action == kWrite) {
        img::putLe16(program, img::kProgramLength, std::min(img::le16(in.bytes, 10), 2000));
        wire::put(program, img::kCombination, at(in.bytes, 9));
        store(ctx, mode, program);
    } else if (action == kRead) {
        QByteArray frame = reply(ctx, kProgram, 32, mode);
        wire::put(frame, 9, at(program, img::kCombination));
        img::putLe16(frame, 10, img::le16(program, img::kProgramLength));
        ctx.answerFrame(frame);
    }
    // Actions 2 and 3 start and stop playing the mode; nothing is stored or answered.
}

void onSegments(const Unit& in, ControllerContext& ctx)
{
    const int mode = at(in.bytes, kModeByte);
    if (!isMode(mode))
        return;
    QByteArray program = image(ctx, mode);
    const std::uint8_t action = at(in.bytes, kActionByte);
    if (action == kWrite) {
        wire::put(program, img::kSegmentCount, std::uint8_t(std::min<int>(at(in.bytes, 9), img::kSegments)));
        for (int i = 0; i < img::kSegments; ++i) {
            const int slot = img::kSegmentTimes + 6 * i;
            img::putLe16(program, slot, img::le16(in.bytes, 10 + 4 * i));
            img::putLe16(program, slot + 2, img::le16(in.bytes, 12 + 4 * i));
            img::putLe16(program, slot + 4, img::le16(in.bytes, 54 + 2 * i));
        }
        img::putLe16(program, img::kRecordingLength, std::min(img::le16(in.bytes, 50), 2000));
        wire::put(program, img::kSegmentMask, at(in.bytes, 52));
        wire::put(program, img::kSegmentMask + 1, at(in.bytes, 53));
        store(ctx, mode, program);
    } else if (action == kRead) {
        QByteArray frame = reply(ctx, kSegments, 80, mode);
        wire::put(frame, 9, at(program, img::kSegmentCount));
        for (int i = 0; i < img::kSegments; ++i) {
            const int slot = img::kSegmentTimes + 6 * i;
            img::putLe16(frame, 10 + 4 * i, img::le16(program, slot));
            img::putLe16(frame, 12 + 4 * i, img::le16(program, slot + 2));
            img::putLe16(frame, 54 + 2 * i, img::le16(program, slot + 4));
        }
        img::putLe16(frame, 50, img::le16(program, img::kRecordingLength));
        wire::put(frame, 52, at(program, img::kSegmentMask));
        wire::put(frame, 53, at(program, img::kSegmentMask + 1));
        ctx.answerFrame(frame);
    }
}

void onSegmentMask(const Unit& in, ControllerContext& ctx)
{
    const int mode = at(in.bytes, 6);
    if (!isMode(mode))
        return;
    QByteArray program = image(ctx, mode);
    const std::uint8_t action = at(in.bytes, kActionByte);
    if (action == kWrite) {
        wire::put(program, img::kSegmentMask, at(in.bytes, 7));
        wire::put(program, img::kSegmentMask + 1, at(in.bytes, 8));
        store(ctx, mode, program);
    } else if (action == kRead) {
        QByteArray frame = wire::replyFrame(kEffect, ctx.model(), kSegmentMask, 20);
        wire::put(frame, 6, std::uint8_t(mode));
        wire::put(frame, 7, at(program, img::kSegmentMask));
        wire::put(frame, 8, at(program, img::kSegmentMask + 1));
        ctx.answerFrame(frame);
    }
}

// Sub-command 0x0B with action 4 copies a whole mode; the block editor's manual-tab records
// share the sub-command with other actions and belong to the tabs.
void onModeCopy(const Unit& in, ControllerContext& ctx)
{
    if (at(in.bytes, kActionByte) != kCopyAction)
        return;
    const int source = at(in.bytes, 10);
    const int target = at(in.bytes, 15);
    if (!isMode(source) || !isMode(target))
        return;
    if (source != target) {
        const auto found = ctx.state().files.find({kEffectFile, source});
        store(ctx, target, found == ctx.state().files.end() ? QByteArray() : found->second);
    }
    ctx.answerFrame(wire::replyFrame(kSystem, ctx.model(), kCopyFinished, 20));
}

}  // namespace

void installEffectModule(CommandRegistry& registry)
{
    registry.onCommand(kEffect, kGroupBlocks, onGroupBlocks);
    registry.onCommand(kEffect, kBitmaps, onBitmaps);
    registry.onCommand(kEffect, kProgram, onProgram);
    registry.onCommand(kEffect, kSegments, onSegments);
    registry.onCommand(kEffect, kSegmentMask, onSegmentMask);
    registry.onCommand(kEffect, kModeCopy, onModeCopy);
}

}  // namespace roomsim
