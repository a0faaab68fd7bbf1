/*
 * Keeps the time line model of the current mode in step with the device through four sets of
 * records: segments, enable bitmaps, the bulk answer with the blocks of all groups, and the blocks
 * of each single group. readMode() asks for them, the handlers set up by attach() take the
 * answers, and the send methods write edits. An answer first goes to its record, which decides
 * whether it was awaited and for which mode; only what belongs to the mode on show reaches the
 * model.
 */
#include "vantor/effect/effect_time_line.h"

#include "vantor/link/receive_dispatcher.h"

#include <algorithm>
#include <map>

using namespace time_line;
using RowState = TimeLineModel::RowState;

namespace {

// Mode 3, group 7 gives "effect-blocks/3/7"; records without a row end in "/0".
QByteArray key(const char* record, int mode, int row = 0)
{
    return QByteArray(record) + '/' + QByteArray::number(mode) + '/' + QByteArray::number(row);
}

// Leaves the flags alone, since they come from the enable bitmaps and not from the block reads.
void emptyBlocks(TimeLineRow& row)
{
    row.blocks.fill(TimeBlock{});
    row.selected.fill(false);
    row.count = 0;
}

}  // namespace

// The base class receives *this before the records below are constructed, so its constructor may
// keep the reference but must not call through it. The lambdas call code() each time a frame is
// built, so they use the model code of that moment.
EffectTimeLine::EffectTimeLine(TimeLineModel& model, FrameSender& sender, Scheduler& scheduler, ModelCode modelCode,
                               QObject* parent)
    : EffectModeTimeLine(model, *this, parent),
      sender_(sender),
      modelCode_(std::move(modelCode)),
      segments_(sender, scheduler,
                {[this](int mode) { return effect_frames::segmentsRead(code(), mode); },
                 [this](int mode, const effect_frames::Segments& s) { return effect_frames::segmentsWrite(code(), mode, s); },
                 [](int mode) { return key("effect-segments", mode); }, kSegmentsReadDelayMs, kSegmentsDelayMs, 1}),
      bitmaps_(sender, scheduler,
               {[this](int mode) { return effect_frames::enableBitmapsRead(code(), mode); },
                [this](int mode, const effect_frames::EnableBitmaps& e) {
                    return effect_frames::enableBitmapsWrite(code(), mode, e);
                },
                [](int mode) { return key("effect-enable", mode); }, kBitmapsReadDelayMs, kBitmapsDelayMs, 1}),
      bulkBlocks_(sender, scheduler,
                  {[this](int mode) { return effect_frames::allGroupBlocksRead(code(), mode); },
                   [](int, int) { return QByteArray(); },  // never written: the rows are
                   [](int mode) { return key("effect-all-blocks", mode); }, kBlocksReadDelayMs, 0,
                   effect_frames::GroupBlocksPacket::kPackets}),
      rows_(sender, scheduler,
            {[this](const Group& g) { return effect_frames::groupBlocksRead(code(), g.first, g.second); },
             [this](const Group& g, const RowBlocks& blocks) {
                 // The frame builder wants a whole row, so the record's count and blocks are put
                 // into a temporary one. Its flags stay at their defaults, as they have a record
                 // of their own.
                 TimeLineRow row;
                 row.number = g.second;
                 row.count = blocks.count;
                 row.blocks = blocks.blocks;
                 return effect_frames::groupBlocksWrite(code(), g.first, row);
             },
             [](const Group& g) { return key("effect-blocks", g.first, g.second); }, kGroupReadDelayMs, kBlocksDelayMs, 1})
{
}

// Damaged bulk packets and damaged single-group answers both go to rows_, because the groups of a
// bulk read are awaited there too. The segment mask has no record behind it and therefore no
// damaged handler.
void EffectTimeLine::attach(ReceiveDispatcher& dispatcher)
{
    dispatcher.addHandler(ReceiveRoute::EffectTimeLinePacket, this,
                          [this](const QByteArray& packet) { receiveGroupBlocksPacket(packet); });
    dispatcher.addHandler(ReceiveRoute::EffectGroupBlocks, this,
                          [this](const QByteArray& frame) { receiveGroupBlocks(frame); });
    dispatcher.addHandler(ReceiveRoute::EffectBlockEnableBitmaps, this,
                          [this](const QByteArray& frame) { receiveEnableBitmaps(frame); });
    dispatcher.addHandler(ReceiveRoute::DmxRecordingSegments, this,
                          [this](const QByteArray& frame) { receiveSegments(frame); });
    dispatcher.addHandler(ReceiveRoute::DmxSegmentEnableMask, this,
                          [this](const QByteArray& frame) { receiveSegmentMask(frame); });
    // A damaged answer: what is still awaited of that record is asked again.
    for (ReceiveRoute route : {ReceiveRoute::EffectTimeLinePacket, ReceiveRoute::EffectGroupBlocks})
        dispatcher.addDamagedHandler(route, this, [this](const QByteArray&) { rows_.damaged(); });
    dispatcher.addDamagedHandler(ReceiveRoute::EffectBlockEnableBitmaps, this, [this](const QByteArray&) { bitmaps_.damaged(); });
    dispatcher.addDamagedHandler(ReceiveRoute::DmxRecordingSegments, this, [this](const QByteArray&) { segments_.damaged(); });
}

// All records are hidden before the base class switches, so whatever it does with the new mode
// finds nothing of the old one on show.
void EffectTimeLine::setMode(int mode)
{
    segments_.hideAll();
    bitmaps_.hideAll();
    bulkBlocks_.hideAll();
    rows_.hideAll();
    EffectModeTimeLine::setMode(mode);
}

// One bulk read covers the blocks of every group. The rows are therefore only marked as asked
// along with it, instead of each sending its own read. Without a valid mode nothing is asked.
void EffectTimeLine::readMode()
{
    if (!effect_frames::isMode(mode()))
        return;
    segments_.reload(mode());
    bulkBlocks_.reload(mode());
    for (int group = 1; group <= kGroupRows; ++group)
        rows_.showAskedWith({mode(), group});
    bitmaps_.reload(mode());
}

void EffectTimeLine::linkLost()
{
    segments_.linkLost();
    bitmaps_.linkLost();
    bulkBlocks_.linkLost();
    rows_.linkLost();
}

// Drops the row number and the flags: the number is part of the record's address, the flags belong
// to the bitmaps.
EffectTimeLine::RowBlocks EffectTimeLine::blocksOf(const TimeLineRow& row)
{
    return RowBlocks{row.count, row.blocks};
}

void EffectTimeLine::showRow(int group, const RowBlocks& blocks, RowState state)
{
    showGroupBlocks(group, blocks.count, blocks.blocks, state);
}

// ---- answers -------------------------------------------------------------------------------

void EffectTimeLine::receiveGroupBlocksPacket(const QByteArray& packet)
{
    const auto parsed = effect_frames::parseGroupBlocksPacket(packet);
    if (!parsed || !effect_frames::isMode(mode()))
        return;
    // The packet is handed over without a mode, so the record names the one it was asked for. The
    // value 0 is a filler, as the blocks are kept in rows_. An empty result also differs from
    // mode() and ends here.
    if (bulkBlocks_.receive(std::nullopt, 0, RecordRule<int, int>::Answer::Read) != mode())
        return;
    // Each group of the packet starts with no blocks, so a group without entries is shown as empty
    // and does not keep its old blocks.
    std::map<int, RowBlocks> rows;
    for (int group = parsed->firstGroup(); group <= parsed->lastGroup(); ++group)
        rows[group] = RowBlocks{};
    for (const effect_frames::BlockEntry& entry : parsed->entries) {
        // A group outside the packet's range would land in a row another packet refills.
        if (entry.group < parsed->firstGroup() || entry.group > parsed->lastGroup())
            continue;
        // Entries fill a row in the order they arrive; those beyond kBlocksPerRow are dropped.
        RowBlocks& row = rows[entry.group];
        if (row.count >= kBlocksPerRow)
            continue;
        TimeBlock& block = row.blocks[size_t(row.count++)];
        block.start = entry.start;
        block.end = entry.end;
    }
    if (parsed->packetNo == 1) {
        // The first packet of an answer: rows of the other packets wait for theirs.
        for (int group = parsed->lastGroup() + 1; group <= kGroupRows; ++group) {
            // Without this, groups after the first packet's range would show old blocks as if they
            // were current until their own packet arrives.
            rows_.unload({mode(), group});
            emptyBlocks(model().editRow(group));
            model().setState(group, RowState::Unread);
        }
    }
    for (const auto& [group, blocks] : rows) {
        const Group address{mode(), group};
        // In a truncated packet even a group with entries may lack some, so none of its rows
        // counts as Known. A row that has already arrived is left as it is; the others show what
        // came, as Incomplete, until their own read is answered.
        if (parsed->truncated()) {
            // More blocks than the packet carries: each of its groups is read alone.
            if (!rows_.arrived(address)) {
                showRow(group, blocks, RowState::Incomplete);
                rows_.show(address);
            }
            continue;
        }
        // When the record does not accept the answer, the row keeps what it shows.
        if (rows_.receive(address, blocks, RecordRule<Group, RowBlocks>::Answer::Read))
            showRow(group, blocks, RowState::Known);
    }
    settleLength();
    model().touchAll();
    emit incompleteGroupsChanged();
}

void EffectTimeLine::receiveGroupBlocks(const QByteArray& frame)
{
    const auto parsed = effect_frames::parseGroupBlocks(frame);
    if (!parsed || !effect_frames::isMode(mode()))
        return;
    RowBlocks blocks;
    for (const TimeBlock& block : parsed->blocks)
        blocks.blocks[size_t(blocks.count++)] = block;
    const int group = parsed->group;
    std::optional<Group> taken;
    // A write echo names its mode, so its address is complete. A read answer is matched by group
    // alone: an answer for group 5 goes to the awaited address whose second part is 5, and that
    // address supplies the mode.
    if (effect_frames::isWriteEcho(frame))
        taken = rows_.receive(Group{effect_frames::modeOf(frame), group}, blocks,
                              RecordRule<Group, RowBlocks>::Answer::WriteEcho);
    else
        taken = rows_.receivePart([group](const Group& g) { return g.second == group; }, blocks);
    // An answer can be taken for a mode that is no longer on show; it stays in the record but is
    // not drawn.
    if (!taken || taken->first != mode())
        return;
    // Draws what the record holds after taking the answer, not the frame's own blocks.
    showRow(group, *rows_.record(*taken), RowState::Known);
    settleLength();
    model().touchRow(group);
    emit incompleteGroupsChanged();
}

void EffectTimeLine::receiveEnableBitmaps(const QByteArray& frame)
{
    if (!effect_frames::isMode(mode()))
        return;
    using Rule = RecordRule<int, effect_frames::EnableBitmaps>;
    const effect_frames::EnableBitmaps parsed = effect_frames::parseEnableBitmaps(frame);
    // As with the group blocks, only the echo is addressed by its mode; a read answer belongs to
    // whichever mode the record was waiting for.
    const std::optional<int> taken = effect_frames::isWriteEcho(frame)
                                         ? bitmaps_.receive(effect_frames::modeOf(frame), parsed, Rule::Answer::WriteEcho)
                                         : bitmaps_.receive(std::nullopt, parsed, Rule::Answer::Read);
    if (taken != mode())
        return;
    showEnableFlags(*bitmaps_.record(mode()));
    settleLength();
    model().touchAll();
}

void EffectTimeLine::receiveSegments(const QByteArray& frame)
{
    if (!effect_frames::isMode(mode()))
        return;
    using Rule = RecordRule<int, effect_frames::Segments>;
    const effect_frames::Segments parsed = effect_frames::parseSegments(frame);
    const std::optional<int> taken = effect_frames::isWriteEcho(frame)
                                         ? segments_.receive(effect_frames::modeOf(frame), parsed, Rule::Answer::WriteEcho)
                                         : segments_.receive(std::nullopt, parsed, Rule::Answer::Read);
    if (taken != mode())
        return;
    const effect_frames::Segments& segments = *segments_.record(mode());
    // The recording length comes in the same answer, so it is updated together with the segments.
    showSegments(segments.count, segments.segments, segments.enabled, segments.recordingLength);
}

// A frame too short to hold byte 6 counts as mode 0, which is not a valid mode.
void EffectTimeLine::receiveSegmentMask(const QByteArray& frame)
{
    // The mask answer carries its mode in byte 6; it refines segments already on show.
    if (!segmentsKnown() || std::uint8_t(frame.size() > 6 ? frame[6] : 0) != mode())
        return;
    showSegmentFlags(effect_frames::parseSegmentMask(frame));
}

void EffectTimeLine::reloadSegments()
{
    if (effect_frames::isMode(mode()))
        segments_.reload(mode());
}

// ---- records ------------------------------------------------------------------------------

bool EffectTimeLine::segmentsAnswered(int mode) const
{
    return segments_.arrived(mode);
}

bool EffectTimeLine::enableFlagsAnswered(int mode) const
{
    return bitmaps_.arrived(mode);
}

void EffectTimeLine::sendGroupBlocks(int mode, const TimeLineRow& row)
{
    // The blocks are captured by value, so the edit does not depend on the caller's row staying
    // alive or unchanged.
    rows_.edit({mode, row.number}, [blocks = blocksOf(row)](RowBlocks& r) { r = blocks; });
}

void EffectTimeLine::replaceGroupBlocks(int mode, const TimeLineRow& row)
{
    rows_.replace({mode, row.number}, blocksOf(row));
}

// Writes the flags of all groups of the mode at once, so the caller needs them all read
// beforehand. The meaning is turned round on the way: a model flag of 0 becomes true (enabled).
// Row 0 is the master strip and is left out, which shifts the index: group 1 goes to enabled[0].
void EffectTimeLine::sendEnableFlags(int mode, const std::array<TimeLineRow, kRows>& rows)
{
    effect_frames::EnableBitmaps enabled{};
    for (int group = 1; group <= kGroupRows; ++group) {
        for (int b = 0; b < kBlocksPerRow; ++b)
            enabled[size_t(group - 1)][size_t(b)] = rows[size_t(group)].flags[size_t(b)] == 0;
    }
    bitmaps_.edit(mode, [enabled](effect_frames::EnableBitmaps& e) { e = enabled; });
}

// Sends the whole set, times, flags and recording length, even when one segment changed. Blocks
// beyond kMaxSegments are cut off.
void EffectTimeLine::sendSegments(int mode, const TimeLineRow& master, int recordingLength)
{
    effect_frames::Segments segments;
    segments.count = std::min(master.count, kMaxSegments);
    for (int i = 0; i < segments.count; ++i) {
        segments.segments[size_t(i)] = master.blocks[size_t(i)];
        segments.enabled[size_t(i)] = master.flags[size_t(i)] == 0;
    }
    segments.recordingLength = recordingLength;
    segments_.edit(mode, [segments](effect_frames::Segments& s) { s = segments; });
}

// Goes straight to the sender with no record to await it. Places past the last segment stay false.
void EffectTimeLine::sendSegmentFlags(int mode, const TimeLineRow& master)
{
    std::array<bool, kMaxSegments> mask{};
    for (int i = 0; i < master.count && i < kMaxSegments; ++i)
        mask[size_t(i)] = master.flags[size_t(i)] == 0;
    sender_.send(effect_frames::segmentMaskWrite(code(), mode, mask), kSegmentsDelayMs, key("effect-mask", mode));
}

void EffectTimeLine::sendProgramLength(int mode, int seconds)
{
    sender_.send(effect_frames::programLengthWrite(code(), mode, seconds), kLengthDelayMs, key("effect-length", mode));
}

// Carries only the two addresses and no block times. The source keeps its own mode, so a block can
// be pasted from one mode into another.
void EffectTimeLine::sendPaste(const TimeLineModel::Clipboard& source, int mode, int group, int block)
{
    sender_.send(effect_frames::pasteBlockFrame(code(), {source.mode, source.row, source.block}, {mode, group, block}),
                 kPasteDelayMs);
}
