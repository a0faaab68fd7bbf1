#include "sim/effect/effect_module.h"

#include "sim/core/command_registry.h"
#include "sim/core/wire.h"
#include "sim/effect/block_program_section.h"
#include "sim/effect/effect_program_image.h"
#include "sim/effect/fixture_channel_facts.h"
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
constexpr std::uint8_t kPreviewStart = 2;
constexpr std::uint8_t kPreviewStop = 3;
constexpr std::uint8_t kCopyAction = 4;
constexpr std::uint8_t kSetAllAction = 5;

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
    putFixtureChannelFacts(frame, sub, ctx.state(), group);
    ctx.answerFrame(frame);
}

// A preview plays on the fixtures and changes nothing kept; the last one is noted (not saved
// with the block) so a test can see what played.
void notePreview(const QByteArray& in, const QByteArray&, int, ControllerContext& ctx)
{
    ctx.state().records[QStringLiteral("effect-preview/last")] = in;
}

ModeRecord blockProgramRecord()
{
    return {writeBlockProgram, {{kRead, answerBlockProgram}, {kPreviewStart, notePreview}, {kPreviewStop, notePreview}}};
}

// The stored record of a manual step, or an empty one for that step under the block's state.
QByteArray manualStepBody(const bp::Programs& programs, bp::Slot slot, int step)
{
    const auto found = programs.find(bp::Key{slot.group, slot.block, kManualRecord, step});
    if (found != programs.end())
        return found->second;
    QByteArray body(bp::bodyLength(kManualRecord), '\0');
    constexpr int state = kManualStateByte - bp::kFirstField;
    for (const auto& [key, other] : programs)
        if (key.group == slot.group && key.block == slot.block && key.sub == kManualRecord) {
            body[state] = other[state];
            break;
        }
    wire::put(body, kManualStepByte - bp::kFirstField, std::uint8_t(step));
    return body;
}

bool isStep(int step)
{
    return step >= 1 && step <= bp::kSteps;
}

// One step of a block onto a step of (usually the same) block: source mode, group, block, 1,
// step at byte 10, the target the same way at byte 15. The copy takes the target's step number
// and block state.
void copyManualStep(const Unit& in, ControllerContext& ctx)
{
    const int sourceMode = at(in.bytes, kCopySource);
    const int targetMode = at(in.bytes, kCopyTarget);
    const bp::Slot source{at(in.bytes, kCopySource + 1), at(in.bytes, kCopySource + 2)};
    const bp::Slot target{at(in.bytes, kCopyTarget + 1), at(in.bytes, kCopyTarget + 2)};
    const int sourceStep = at(in.bytes, kCopySource + 4);
    const int targetStep = at(in.bytes, kCopyTarget + 4);
    if (!isMode(sourceMode) || !isMode(targetMode) || !bp::isBlockAddress(source.group, source.block) ||
        !bp::isBlockAddress(target.group, target.block) || !isStep(sourceStep) || !isStep(targetStep))
        return;
    QByteArray body = manualStepBody(bp::programsOf(image(ctx, sourceMode)), source, sourceStep);
    const QByteArray targetImage = image(ctx, targetMode);
    bp::Programs programs = bp::programsOf(targetImage);
    const QByteArray targetBody = manualStepBody(programs, target, targetStep);
    for (int byte : {kManualStepByte, kManualStateByte})
        body[byte - bp::kFirstField] = targetBody[byte - bp::kFirstField];
    programs[bp::Key{target.group, target.block, kManualRecord, targetStep}] = body;
    store(ctx, targetMode, bp::withPrograms(targetImage, programs));
}

// Every channel of one step to the value in byte 6: mode, group, block in bytes 7-9, the step
// in byte 12.
constexpr int kSetAllValue = 6;
constexpr int kFirstChannelByte = 22;

void setManualStepChannels(const Unit& in, ControllerContext& ctx)
{
    const int mode = at(in.bytes, kModeByte);
    const bp::Slot slot{at(in.bytes, kGroupByte), at(in.bytes, kBlockByte)};
    const int step = at(in.bytes, kManualStepByte);
    if (!isMode(mode) || !bp::isBlockAddress(slot.group, slot.block) || !isStep(step))
        return;
    const QByteArray program = image(ctx, mode);
    bp::Programs programs = bp::programsOf(program);
    QByteArray body = manualStepBody(programs, slot, step);
    for (int channel = 0; channel < kMostManualChannels; ++channel)
        body[kFirstChannelByte - bp::kFirstField + channel] = char(at(in.bytes, kSetAllValue));
    programs[bp::Key{slot.group, slot.block, kManualRecord, step}] = body;
    store(ctx, mode, bp::withPrograms(program, programs));
}

// The motion tab's custom points of a block: mode, group, block in bytes 6-8, fields from
// byte 11; kept with the block's programs so a paste or a backup carries them.
void onCustomPoints(const Unit& in, ControllerContext& ctx)
{
    const int mode = at(in.bytes, 6);
    const bp::Slot slot{at(in.bytes, 7), at(in.bytes, 8)};
    if (!isMode(mode) || !bp::isBlockAddress(slot.group, slot.block))
        return;
    const bp::Key key{slot.group, slot.block, bp::kCustomPointsSub, 0};
    const int length = bp::bodyLength(bp::kCustomPointsSub);
    const std::uint8_t action = at(in.bytes, kActionByte);
    const QByteArray program = image(ctx, mode);
    bp::Programs programs = bp::programsOf(program);
    if (action == kWrite) {
        programs[key] = in.bytes.mid(bp::kCustomPointsFirstField, length).leftJustified(length, '\0');
        store(ctx, mode, bp::withPrograms(program, programs));
        return;
    }
    if (action != kRead)
        return;
    QByteArray frame = wire::replyFrame(kEffect, ctx.model(), bp::kCustomPointsSub, bp::recordLength(bp::kCustomPointsSub));
    for (int i : {6, 7, 8})
        wire::put(frame, i, at(in.bytes, i));
    const auto found = programs.find(key);
    if (found != programs.end())
        frame.replace(bp::kCustomPointsFirstField, length, found->second);
    ctx.answerFrame(frame);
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

// Sub-command 0x0B is the manual tab's record of a block; with action 4 the copy of a whole mode
// (FF after the source mode) or of one manual step, with action 5 the set-all of a step.
void onManualRecordOrModeCopy(const ModeRecord& manualRecord, const Unit& in, ControllerContext& ctx)
{
    const std::uint8_t action = at(in.bytes, kActionByte);
    if (action == kCopyAction && at(in.bytes, kModeCopyFill) == 0xFF)
        copyMode(in, ctx);
    else if (action == kCopyAction)
        copyManualStep(in, ctx);
    else if (action == kSetAllAction)
        setManualStepChannels(in, ctx);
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
        if (kind.sub != kManualRecord && kind.sub != bp::kCustomPointsSub)
            onModeRecord(registry, kind.sub, blockProgramRecord());
    registry.onCommand(kEffect, kManualRecord, [record = blockProgramRecord()](const Unit& in, ControllerContext& ctx) {
        onManualRecordOrModeCopy(record, in, ctx);
    });
    registry.onCommand(kEffect, kPaste, onPaste);
    registry.onCommand(kEffect, bp::kCustomPointsSub, onCustomPoints);
}

}  // namespace roomsim
