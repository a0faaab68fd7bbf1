#include "sim/effect/effect_module.h"

#include "sim/core/command_registry.h"
#include "sim/core/wire.h"
#include "sim/effect/block_program_section.h"
#include "sim/effect/effect_program_image.h"
#include "sim/protocol/table_module.h"

#include <algorithm>
#include <map>

namespace roomsim {

using wire::at;
namespace img = effect_image;
namespace bp = block_programs;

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
constexpr std::uint8_t kManualRecord = 0x0B;  // also the whole-mode copy
constexpr std::uint8_t kPaste = 0xAA;

constexpr std::uint8_t kRead = 0;
constexpr std::uint8_t kWrite = 1;
constexpr std::uint8_t kReadAllGroups = 2;
constexpr std::uint8_t kCopyAction = 4;

constexpr int kSubByte = 4;
constexpr int kActionByte = 5;
constexpr int kModeByte = 7;
constexpr int kGroupByte = 8;
constexpr int kBlockByte = 9;
constexpr int kLibrarySlotByte = 10;
constexpr int kFixtureCountByte = 11;
constexpr int kManualStepByte = 12;
constexpr int kManualChannelsByte = 14;
constexpr int kManualStateByte = 15;
constexpr int kMostManualChannels = 32;
constexpr int kGroupsPerPacket = 10;
constexpr int kEntriesPerPacket = 102;  // the last one ends at byte 523

// Whole-mode copy and block paste: source address at byte 10, target at byte 15.
constexpr int kCopySource = 10;
constexpr int kCopyTarget = 15;
// A mode copy fills the rest of each address with FF; a manual-step copy carries a group there.
constexpr int kModeCopyFill = 11;

bool isMode(int mode)
{
    return mode >= 1 && mode <= 16;
}

bool isGroup(int group)
{
    return group >= 1 && group <= img::kGroups;
}

QByteArray storedImage(ControllerContext& ctx, int mode)
{
    const auto found = ctx.state().files.find({kEffectFile, mode});
    return found == ctx.state().files.end() ? QByteArray() : found->second;
}

QByteArray image(ControllerContext& ctx, int mode)
{
    return img::normalised(storedImage(ctx, mode));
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

// The path every per-mode record takes: the mode byte must name a mode; a write edits the
// mode's image, which is stored when the edit took; other actions answer from the image.
using Edit = bool (*)(const QByteArray& in, QByteArray& image);
using Reply = void (*)(const QByteArray& in, const QByteArray& image, int mode, ControllerContext& ctx);

struct ModeRecord {
    Edit write = nullptr;
    std::map<std::uint8_t, Reply> replies;  // by action
    int modeByte = kModeByte;
};

void handleModeRecord(const ModeRecord& record, const Unit& in, ControllerContext& ctx)
{
    const int mode = at(in.bytes, record.modeByte);
    if (!isMode(mode))
        return;
    const std::uint8_t action = at(in.bytes, kActionByte);
    if (action == kWrite && record.write) {
        QByteArray program = image(ctx, mode);
        if (record.write(in.bytes, program))
            store(ctx, mode, program);
        return;
    }
    const auto found = record.replies.find(action);
    if (found != record.replies.end())
        found->second(in.bytes, image(ctx, mode), mode, ctx);
}

void onModeRecord(CommandRegistry& registry, std::uint8_t sub, ModeRecord record)
{
    registry.onCommand(kEffect, sub, [record = std::move(record)](const Unit& in, ControllerContext& ctx) {
        handleModeRecord(record, in, ctx);
    });
}

// All groups' blocks in three packets of ten groups; the count byte says how many blocks the
// groups hold, even when fewer fit.
void answerAllGroups(const QByteArray&, const QByteArray& program, int, ControllerContext& ctx)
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

bool writeGroupBlocks(const QByteArray& in, QByteArray& program)
{
    const int group = at(in, kGroupByte);
    if (!isGroup(group))
        return false;
    const int count = std::min<int>(at(in, 9), img::kBlocks);
    for (int b = 0; b < img::kBlocks; ++b) {
        const int entry = 10 + 5 * b;
        img::putLe16(program, img::blockAt(group, b), b < count ? img::le16(in, entry + 1) : 0);
        img::putLe16(program, img::blockAt(group, b) + 2, b < count ? img::le16(in, entry + 3) : 0);
    }
    wire::put(program, img::kCounts + group - 1, std::uint8_t(count));
    return true;
}

void answerGroupBlocks(const QByteArray& in, const QByteArray& program, int mode, ControllerContext& ctx)
{
    const int group = at(in, kGroupByte);
    if (!isGroup(group))
        return;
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

bool writeBitmaps(const QByteArray& in, QByteArray& program)
{
    program.replace(img::kBitmaps, img::kBlocks * 4, in.mid(10, img::kBlocks * 4).leftJustified(img::kBlocks * 4, '\0'));
    return true;
}

void answerBitmaps(const QByteArray&, const QByteArray& program, int mode, ControllerContext& ctx)
{
    QByteArray frame = reply(ctx, kBitmaps, 95, mode);
    wire::put(frame, 9, img::kBlocks);
    frame.replace(10, img::kBlocks * 4, program.mid(img::kBitmaps, img::kBlocks * 4));
    ctx.answerFrame(frame);
}

bool writeProgramLength(const QByteArray& in, QByteArray& program)
{
    img::putLe16(program, img::kProgramLength, std::min(img::le16(in, 10), 2000));
    wire::put(program, img::kCombination, at(in, 9));
    return true;
}

void answerProgramLength(const QByteArray&, const QByteArray& program, int mode, ControllerContext& ctx)
{
    QByteArray frame = reply(ctx, kProgram, 32, mode);
    wire::put(frame, 9, at(program, img::kCombination));
    img::putLe16(frame, 10, img::le16(program, img::kProgramLength));
    ctx.answerFrame(frame);
}

bool writeSegments(const QByteArray& in, QByteArray& program)
{
    wire::put(program, img::kSegmentCount, std::uint8_t(std::min<int>(at(in, 9), img::kSegments)));
    for (int i = 0; i < img::kSegments; ++i) {
        const int slot = img::kSegmentTimes + 6 * i;
        img::putLe16(program, slot, img::le16(in, 10 + 4 * i));
        img::putLe16(program, slot + 2, img::le16(in, 12 + 4 * i));
        img::putLe16(program, slot + 4, img::le16(in, 54 + 2 * i));
    }
    img::putLe16(program, img::kRecordingLength, std::min(img::le16(in, 50), 2000));
    wire::put(program, img::kSegmentMask, at(in, 52));
    wire::put(program, img::kSegmentMask + 1, at(in, 53));
    return true;
}

void answerSegments(const QByteArray&, const QByteArray& program, int mode, ControllerContext& ctx)
{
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

// The mask frame has the mode in byte 6 and the mask right after it.
bool writeSegmentMask(const QByteArray& in, QByteArray& program)
{
    wire::put(program, img::kSegmentMask, at(in, 7));
    wire::put(program, img::kSegmentMask + 1, at(in, 8));
    return true;
}

void answerSegmentMask(const QByteArray&, const QByteArray& program, int mode, ControllerContext& ctx)
{
    QByteArray frame = wire::replyFrame(kEffect, ctx.model(), kSegmentMask, 20);
    wire::put(frame, 6, std::uint8_t(mode));
    wire::put(frame, 7, at(program, img::kSegmentMask));
    wire::put(frame, 8, at(program, img::kSegmentMask + 1));
    ctx.answerFrame(frame);
}

bool writeBlockProgram(const QByteArray& in, QByteArray& program)
{
    const std::uint8_t sub = at(in, kSubByte);
    const int group = at(in, kGroupByte);
    const int block = at(in, kBlockByte);
    if (!bp::isBlockAddress(group, block) || in.size() != bp::recordLength(sub))
        return false;
    bp::Programs programs = bp::programsOf(program);
    const int step = bp::stepOf(sub, at(in, kManualStepByte));
    programs[bp::Key{group, block, sub, step}] = in.mid(bp::kFirstField, bp::bodyLength(sub));
    // The manual/graphic state belongs to the block: every step's record carries it.
    if (sub == kManualRecord)
        for (auto& [key, body] : programs)
            if (key.group == group && key.block == block && key.sub == sub)
                body[kManualStateByte - bp::kFirstField] = char(at(in, kManualStateByte));
    program = bp::withPrograms(program, programs);
    return true;
}

// The stored record, or an empty one, under the head of the group as the controller knows it.
void answerBlockProgram(const QByteArray& in, const QByteArray& program, int mode, ControllerContext& ctx)
{
    const std::uint8_t sub = at(in, kSubByte);
    const int group = at(in, kGroupByte);
    const int block = at(in, kBlockByte);
    if (!bp::isBlockAddress(group, block))
        return;
    QByteArray frame = reply(ctx, sub, bp::recordLength(sub), mode);
    const GroupFixtures fixtures = groupFixtures(ctx.state(), group);
    wire::put(frame, kGroupByte, std::uint8_t(group));
    wire::put(frame, kBlockByte, std::uint8_t(block));
    wire::put(frame, kLibrarySlotByte, std::uint8_t(fixtures.librarySlot));
    wire::put(frame, kFixtureCountByte, std::uint8_t(fixtures.fixtureCount));
    const bp::Programs programs = bp::programsOf(program);
    const int step = bp::stepOf(sub, at(in, kManualStepByte));
    const auto found = programs.find(bp::Key{group, block, sub, step});
    if (found != programs.end()) {
        frame.replace(bp::kFirstField, found->second.size(), found->second);
    } else if (sub == kManualRecord) {
        // A step not written yet: empty, but under the block's state and for the step asked.
        for (const auto& [key, body] : programs)
            if (key.group == group && key.block == block && key.sub == sub)
                wire::put(frame, kManualStateByte, at(body, kManualStateByte - bp::kFirstField));
    }
    if (found == programs.end() && sub == kManualRecord && at(in, kManualStepByte) == step)
        wire::put(frame, kManualStepByte, std::uint8_t(step));
    if (sub == kManualRecord)
        wire::put(frame, kManualChannelsByte, std::uint8_t(std::min(fixtures.channelCount, kMostManualChannels)));
    ctx.answerFrame(frame);
}

ModeRecord blockProgramRecord()
{
    return {writeBlockProgram, {{kRead, answerBlockProgram}}};
}

void copyMode(const Unit& in, ControllerContext& ctx)
{
    if (at(in.bytes, kModeCopyFill) != 0xFF)
        return;
    const int source = at(in.bytes, kCopySource);
    const int target = at(in.bytes, kCopyTarget);
    if (!isMode(source) || !isMode(target))
        return;
    if (source != target)
        store(ctx, target, storedImage(ctx, source));
    ctx.answerFrame(wire::replyFrame(kSystem, ctx.model(), kCopyFinished, 20));
}

// Sub-command 0x0B is the manual tab's record of a block, and with action 4 the copy of a whole
// mode.
void onManualRecordOrModeCopy(const ModeRecord& manualRecord, const Unit& in, ControllerContext& ctx)
{
    if (at(in.bytes, kActionByte) == kCopyAction)
        copyMode(in, ctx);
    else
        handleModeRecord(manualRecord, in, ctx);
}

// A block's scene program onto another block; the PC reads nothing back.
void onPaste(const Unit& in, ControllerContext& ctx)
{
    if (at(in.bytes, kActionByte) != kCopyAction)
        return;
    const int sourceMode = at(in.bytes, kCopySource);
    const int targetMode = at(in.bytes, kCopyTarget);
    const bp::Slot source{at(in.bytes, kCopySource + 1), at(in.bytes, kCopySource + 2)};
    const bp::Slot target{at(in.bytes, kCopyTarget + 1), at(in.bytes, kCopyTarget + 2)};
    if (!isMode(sourceMode) || !isMode(targetMode) || !bp::isBlockAddress(source.group, source.block) ||
        !bp::isBlockAddress(target.group, target.block))
        return;
    const bp::Programs from = bp::programsOf(image(ctx, sourceMode));
    const QByteArray targetImage = image(ctx, targetMode);
    bp::Programs to = bp::programsOf(targetImage);
    bp::copyBlock(from, source, to, target);
    store(ctx, targetMode, bp::withPrograms(targetImage, to));
}

// The slot lists of a block's colour plate (0xA7) and pattern wheel (0xA8): 20 bytes with the
// mode, group and block in bytes 6 to 8 and the plate or wheel in byte 9. A write is kept as
// sent; a read is answered with what was kept, or an empty list.
constexpr std::uint8_t kPlateSlots = 0xA7;
constexpr std::uint8_t kWheelSlots = 0xA8;
constexpr int kSlotListLength = 20;

void onSlotList(const Unit& in, ControllerContext& ctx)
{
    const std::uint8_t sub = at(in.bytes, kSubByte);
    const int mode = at(in.bytes, 6);
    const int group = at(in.bytes, 7);
    const int block = at(in.bytes, 8);
    const int which = at(in.bytes, 9);
    if (!isMode(mode) || !bp::isBlockAddress(group, block) || (which != 1 && which != 2))
        return;
    const QString name = QStringLiteral("slot-list/%1/%2/%3/%4/%5").arg(sub).arg(mode).arg(group).arg(block).arg(which);
    const std::uint8_t action = at(in.bytes, kActionByte);
    if (action == kWrite) {
        ctx.state().records[name] = in.bytes.left(kSlotListLength);
        ctx.markChanged();
        return;
    }
    if (action != kRead)
        return;
    QByteArray frame = wire::replyFrame(kEffect, ctx.model(), sub, kSlotListLength);
    const QByteArray kept = ctx.state().record(name);
    for (int i = 10; i < kSlotListLength - 1 && i < kept.size(); ++i)
        wire::put(frame, i, at(kept, i));
    for (int i : {6, 7, 8, 9})
        wire::put(frame, i, at(in.bytes, i));
    ctx.answerFrame(frame);
}

}  // namespace

void installEffectModule(CommandRegistry& registry)
{
    registry.onCommand(kEffect, kPlateSlots, onSlotList);
    registry.onCommand(kEffect, kWheelSlots, onSlotList);
    onModeRecord(registry, kGroupBlocks,
                 {writeGroupBlocks, {{kRead, answerGroupBlocks}, {kReadAllGroups, answerAllGroups}}});
    onModeRecord(registry, kBitmaps, {writeBitmaps, {{kRead, answerBitmaps}}});
    // Actions 2 and 3 start and stop playing the mode; nothing is stored or answered.
    onModeRecord(registry, kProgram, {writeProgramLength, {{kRead, answerProgramLength}}});
    onModeRecord(registry, kSegments, {writeSegments, {{kRead, answerSegments}}});
    onModeRecord(registry, kSegmentMask, {writeSegmentMask, {{kRead, answerSegmentMask}}, 6});
    for (const bp::RecordKind& kind : bp::kRecordKinds)
        if (kind.sub != kManualRecord)
            onModeRecord(registry, kind.sub, blockProgramRecord());
    registry.onCommand(kEffect, kManualRecord, [record = blockProgramRecord()](const Unit& in, ControllerContext& ctx) {
        onManualRecordOrModeCopy(record, in, ctx);
    });
    registry.onCommand(kEffect, kPaste, onPaste);
}

}  // namespace roomsim
