/*
 * Runs the effect time line directly on the controller's frames: it asks for a mode's records,
 * shows the answers in the model, and writes mouse and menu edits back. Segments, enable bitmaps,
 * the bulk block answer and single group rows each have a record object, which decides whether an
 * arriving answer is taken and for which address. Call setMode first to empty the model, then
 * readMode to ask. Answers may arrive in differing order, so each handler for blocks or bitmaps
 * ends in settleLength, which waits until every visible row and the bitmaps are known. Edits
 * change the model first and are then copied from it into the records.
 */
#include "vantor/timeline/effect_time_line.h"

#include "vantor/link/receive_dispatcher.h"

#include <map>

using namespace time_line;
using drag_rules::Hit;
using drag_rules::HitPart;
using RowState = TimeLineModel::RowState;

namespace {

// Builds one name per record and address: key("effect-blocks", 3, 7) gives effect-blocks/3/7. A
// record without rows gets row 0, as in effect-segments/3/0.
QByteArray key(const char* record, int mode, int row = 0)
{
    return QByteArray(record) + '/' + QByteArray::number(mode) + '/' + QByteArray::number(row);
}

// Leaves the enable flags alone, as they belong to bitmaps_ and not to the block record that
// refills the row.
void emptyBlocks(TimeLineRow& row)
{
    row.blocks.fill(TimeBlock{});
    row.selected.fill(false);
    row.count = 0;
}

}  // namespace

// The frame builders are lambdas that call code() each time a frame is built, so the model code is
// not fixed at construction. Segments, bitmaps and the bulk answer are addressed by mode, single
// rows by mode and group.
EffectTimeLine::EffectTimeLine(TimeLineModel& model, FrameSender& sender, Scheduler& scheduler, ModelCode modelCode,
                               QObject* parent)
    : QObject(parent),
      model_(model),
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
                 // groupBlocksWrite takes a time line row while the record holds only count and
                 // blocks, so a row is put together for the frame, with the group from the address
                 // as its number.
                 TimeLineRow row;
                 row.number = g.second;
                 row.count = blocks.count;
                 row.blocks = blocks.blocks;
                 return effect_frames::groupBlocksWrite(code(), g.first, row);
             },
             [](const Group& g) { return key("effect-blocks", g.first, g.second); }, kGroupReadDelayMs, kBlocksDelayMs, 1})
{
    model_.setUp(TimeLineMode::Effect, RowKind::EffectMaster, RowKind::EffectGroup);
}

// Must be called before any answer can reach the handlers below. Damage on either block route is
// reported to rows_, which has an entry for every group whether it was asked for by the bulk read
// or alone. The segment mask has no record behind it, so no damage handler is set for it.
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

// Only empties and hides; the new mode's records are asked for in readMode. The drag, the length
// sent and any length owed belong to the old mode and are dropped with it, otherwise a later
// release or settleLength would send them under the new number.
void EffectTimeLine::setMode(int mode)
{
    mode_ = mode;
    drag_.reset();
    segments_.hideAll();
    bitmaps_.hideAll();
    bulkBlocks_.hideAll();
    rows_.hideAll();
    lengthSent_ = -1;
    lengthOwed_ = false;
    model_.setPageMode(mode);
    model_.hideMarkers();
    model_.clearAll();
    emit incompleteGroupsChanged();
}

// Works on the mode set by setMode and does nothing without a valid one. The group rows are not
// read one by one: the bulk read asks for all of them, and showAskedWith enters each address in
// rows_ as covered by it.
void EffectTimeLine::readMode()
{
    if (!effect_frames::isMode(mode_))
        return;
    segments_.reload(mode_);
    bulkBlocks_.reload(mode_);
    for (int group = 1; group <= kGroupRows; ++group)
        rows_.showAskedWith({mode_, group});
    bitmaps_.reload(mode_);
}

// Passed on to all four records; the mode, the model's rows and a running drag are left as they
// are.
void EffectTimeLine::linkLost()
{
    segments_.linkLost();
    bitmaps_.linkLost();
    bulkBlocks_.linkLost();
    rows_.linkLost();
}

// Incomplete rows are refused as well as unread ones, so sendRow cannot write back a row of which
// only some blocks are known.
bool EffectTimeLine::rowEditable(int group) const
{
    return effect_frames::isMode(mode_) && isGroup(group) && model_.state(group) == RowState::Known;
}

std::vector<int> EffectTimeLine::incompleteGroups() const
{
    std::vector<int> groups;
    for (int group : model_.visibleGroups())
        if (model_.state(group) == RowState::Incomplete)
            groups.push_back(group);
    return groups;
}

// Depends on the bitmaps as well as on the rows, because a disabled last block must not set the
// length. Segments are not asked about, as they play no part in it.
bool EffectTimeLine::allRowsKnown() const
{
    for (int group : model_.visibleGroups()) {
        if (model_.state(group) != RowState::Known)
            return false;
    }
    return bitmapsKnown();
}

int EffectTimeLine::currentLength() const
{
    return drag_rules::programLength(model_.rows(), [this](int group) { return model_.isVisible(group); });
}

// Called after each answer that brings blocks or bitmaps; all calls before the last missing one
// return at once. With nothing owed it only notes the computed length as the one the controller
// holds, so showing a mode does not write to it.
void EffectTimeLine::settleLength()
{
    if (!allRowsKnown())
        return;
    // An edit made while part of the program was unknown still owes the controller its length.
    if (lengthOwed_) {
        lengthOwed_ = false;
        // No computed length is -1, so the comparison in sendLengthIfChanged fails and the owed
        // length goes out in any case.
        lengthSent_ = -1;
        sendLengthIfChanged();
        return;
    }
    lengthSent_ = currentLength();
}

// Flags and selection stay out of the block record: the flags are sent as bitmaps and the
// selection is not sent at all.
EffectTimeLine::RowBlocks EffectTimeLine::blocksOf(const TimeLineRow& row)
{
    return RowBlocks{row.count, row.blocks};
}

// Replaces the row's blocks and drops its selection, but keeps the flags, which may have been
// answered before the blocks. Touching the row is left to the caller.
void EffectTimeLine::showRow(int group, const RowBlocks& blocks, RowState state)
{
    TimeLineRow& row = model_.editRow(group);
    emptyBlocks(row);
    row.count = blocks.count;
    row.blocks = blocks.blocks;
    model_.setState(group, state);
}

// ---- answers -------------------------------------------------------------------------------

void EffectTimeLine::receiveGroupBlocksPacket(const QByteArray& packet)
{
    const auto parsed = effect_frames::parseGroupBlocksPacket(packet);
    if (!parsed || !effect_frames::isMode(mode_))
        return;
    // The packet is matched without an address: bulkBlocks_ says which mode was being read. An
    // empty result also differs from mode_, so an answer nobody awaits is dropped. The 0 is only a
    // filler, since the blocks themselves go to rows_.
    if (bulkBlocks_.receive(std::nullopt, 0, RecordRule<int, int>::Answer::Read) != mode_)
        return;
    // Every group of the packet's range starts with an empty row. A group without entries is thus
    // shown as known and empty instead of being left out.
    std::map<int, RowBlocks> rows;
    for (int group = parsed->firstGroup(); group <= parsed->lastGroup(); ++group)
        rows[group] = RowBlocks{};
    for (const effect_frames::BlockEntry& entry : parsed->entries) {
        // A group outside the packet's range would land in a row another packet refills.
        if (entry.group < parsed->firstGroup() || entry.group > parsed->lastGroup())
            continue;
        RowBlocks& row = rows[entry.group];
        // Entries beyond the last slot are ignored; the others fill the row in packet order, so a
        // row with count 2 puts the next entry into index 2 and goes to count 3.
        if (row.count >= kBlocksPerRow)
            continue;
        TimeBlock& block = row.blocks[size_t(row.count++)];
        block.start = entry.start;
        block.end = entry.end;
    }
    if (parsed->packetNo == 1) {
        // The first packet of an answer: rows of the other packets wait for theirs.
        for (int group = parsed->lastGroup() + 1; group <= kGroupRows; ++group) {
            // Unloading the record goes together with marking the row Unread, so that the row
            // stays locked and the length unsettled until its own packet is in.
            rows_.unload({mode_, group});
            emptyBlocks(model_.editRow(group));
            model_.setState(group, RowState::Unread);
        }
    }
    for (const auto& [group, blocks] : rows) {
        const Group address{mode_, group};
        if (parsed->truncated()) {
            // More blocks than the packet carries: each of its groups is read alone.
            if (!rows_.arrived(address)) {
                // The blocks that did come are shown, but the Incomplete state keeps the row
                // locked until its own answer arrives in receiveGroupBlocks. A row that has
                // already arrived is not overwritten with the partial one.
                showRow(group, blocks, RowState::Incomplete);
                rows_.show(address);
            }
            continue;
        }
        // When rows_ does not take the answer, the model keeps the row it already shows.
        if (rows_.receive(address, blocks, RecordRule<Group, RowBlocks>::Answer::Read))
            showRow(group, blocks, RowState::Known);
    }
    // Done once after the whole packet, as a length taken between two rows would mix old and new
    // blocks.
    settleLength();
    model_.touchAll();
    emit incompleteGroupsChanged();
}

void EffectTimeLine::receiveGroupBlocks(const QByteArray& frame)
{
    const auto parsed = effect_frames::parseGroupBlocks(frame);
    if (!parsed || !effect_frames::isMode(mode_))
        return;
    RowBlocks blocks;
    for (const TimeBlock& block : parsed->blocks)
        blocks.blocks[size_t(blocks.count++)] = block;
    const int group = parsed->group;
    std::optional<Group> taken;
    // A write echo names its mode, so its full address is known. A read answer is matched by group
    // number alone, and rows_ returns the address it belongs to.
    if (effect_frames::isWriteEcho(frame))
        taken = rows_.receive(Group{effect_frames::modeOf(frame), group}, blocks,
                              RecordRule<Group, RowBlocks>::Answer::WriteEcho);
    else
        taken = rows_.receivePart([group](const Group& g) { return g.second == group; }, blocks);
    // An answer may be taken for a mode that is no longer on show; rows_ has then handled it, but
    // the model must not change.
    if (!taken || taken->first != mode_)
        return;
    // Shows what the record holds after taking the answer, so the model and the record agree
    // before the next edit.
    showRow(group, *rows_.record(*taken), RowState::Known);
    settleLength();
    model_.touchRow(group);
    emit incompleteGroupsChanged();
}

// One answer covers all groups. As with the rows, an echo is matched by its own mode and a read
// answer by the mode being awaited, and only the mode on show reaches the model.
void EffectTimeLine::receiveEnableBitmaps(const QByteArray& frame)
{
    if (!effect_frames::isMode(mode_))
        return;
    using Rule = RecordRule<int, effect_frames::EnableBitmaps>;
    const effect_frames::EnableBitmaps parsed = effect_frames::parseEnableBitmaps(frame);
    const std::optional<int> taken = effect_frames::isWriteEcho(frame)
                                         ? bitmaps_.receive(effect_frames::modeOf(frame), parsed, Rule::Answer::WriteEcho)
                                         : bitmaps_.receive(std::nullopt, parsed, Rule::Answer::Read);
    if (taken != mode_)
        return;
    const effect_frames::EnableBitmaps& enabled = *bitmaps_.record(mode_);
    // Sets all slots, including those past a row's count, so flags that come before the blocks are
    // already in place when showRow fills the row. The sense is turned round: enabled becomes 0.
    for (int group = 1; group <= kGroupRows; ++group) {
        TimeLineRow& row = model_.editRow(group);
        for (int b = 0; b < kBlocksPerRow; ++b)
            row.flags[size_t(b)] = enabled[size_t(group - 1)][size_t(b)] ? 0 : 1;
    }
    settleLength();
    model_.touchAll();
}

// Rebuilds the master row from the record and takes over the recording length with it.
// settleLength is not called, because allRowsKnown does not look at segments.
void EffectTimeLine::receiveSegments(const QByteArray& frame)
{
    if (!effect_frames::isMode(mode_))
        return;
    using Rule = RecordRule<int, effect_frames::Segments>;
    const effect_frames::Segments parsed = effect_frames::parseSegments(frame);
    const std::optional<int> taken = effect_frames::isWriteEcho(frame)
                                         ? segments_.receive(effect_frames::modeOf(frame), parsed, Rule::Answer::WriteEcho)
                                         : segments_.receive(std::nullopt, parsed, Rule::Answer::Read);
    if (taken != mode_)
        return;
    const effect_frames::Segments& segments = *segments_.record(mode_);
    TimeLineRow& master = model_.editRow(0);
    master.clear();
    master.count = segments.count;
    for (int i = 0; i < segments.count; ++i) {
        master.blocks[size_t(i)] = segments.segments[size_t(i)];
        master.flags[size_t(i)] = segments.enabled[size_t(i)] ? 0 : 1;
    }
    model_.setRecordingLength(segments.recordingLength);
    model_.touchRow(0);
}

void EffectTimeLine::receiveSegmentMask(const QByteArray& frame)
{
    // The mask answer carries its mode in byte 6; it refines segments already on show.
    if (!segmentsKnown() || std::uint8_t(frame.size() > 6 ? frame[6] : 0) != mode_)
        return;
    // Goes into the model only. The next sendSegments picks these flags up, since it reads them
    // from the master row.
    const auto enabled = effect_frames::parseSegmentMask(frame);
    TimeLineRow& master = model_.editRow(0);
    for (int i = 0; i < kMaxSegments; ++i)
        master.flags[size_t(i)] = enabled[size_t(i)] ? 0 : 1;
    model_.touchRow(0);
}

// ---- mouse ---------------------------------------------------------------------------------

Hit EffectTimeLine::hitAt(int row, int x) const
{
    // A row outside the strip range gives a hit with part None, which press ignores.
    if (row < 0 || row >= kRows)
        return {};
    return drag_rules::hitTest(model_.row(row), x, model_.pixelsPerSecond());
}

// An earlier drag is dropped even when this press hits nothing. The selection is then cleared on
// every row, so at most one block in the whole time line is selected after a hit.
void EffectTimeLine::press(int row, int x)
{
    drag_.reset();
    const Hit hit = hitAt(row, x);
    if (hit.part == HitPart::None)
        return;
    for (int r = 0; r < kRows; ++r)
        model_.editRow(r).selected.fill(false);
    model_.editRow(row).selected[size_t(hit.block)] = true;
    const int previous = model_.highlightedRow();
    model_.setHighlightedRow(row);
    model_.touchRow(previous);
    model_.touchRow(row);
    // The master row depends on the segment answer, a group row on its own state; a locked row is
    // still selected and highlighted.
    const bool movable = row == 0 ? segmentsKnown() && effect_frames::isMode(mode_) : rowEditable(row);
    if (movable)
        drag_ = Drag{row, hit, x, false};
}

void EffectTimeLine::dragTo(int x)
{
    if (!drag_)
        return;
    const std::optional<int> seconds = drag_rules::takeSeconds(drag_->anchorX, x, model_.pixelsPerSecond());
    if (!seconds)
        return;
    TimeLineRow& row = model_.editRow(drag_->row);
    const int b = drag_->hit.block;
    TimeLineRow moved = row;
    // On the master row the grabbed part makes no difference: pulling at an edge moves the segment
    // and all later ones, just as pulling inside does. Only group rows have edges that change a
    // block's length.
    if (drag_->row == 0)
        moved = drag_rules::moveSegment(row, b, *seconds);
    else if (drag_->hit.part == HitPart::StartEdge)
        moved = drag_rules::dragStartEdge(row, b, *seconds);
    else if (drag_->hit.part == HitPart::EndEdge)
        moved = drag_rules::dragEndEdge(row, b, *seconds);
    else
        moved = drag_rules::moveBlock(row, b, *seconds);
    if (moved.blocks != row.blocks) {
        row = moved;
        drag_->changed = true;
        model_.touchRow(drag_->row);
    }
    // Also called when the rules allowed no change, so the markers appear as soon as the pointer
    // has gone a whole second.
    showDragMarkers();
}

void EffectTimeLine::showDragMarkers()
{
    const drag_rules::Span span = drag_rules::shownSpan(model_.row(drag_->row), drag_->hit.block);
    model_.showMarkers(span.from, span.to, true);
}

void EffectTimeLine::release()
{
    if (!drag_)
        return;
    const Drag drag = *drag_;
    drag_.reset();
    model_.hideMarkers();
    if (!drag.changed)
        return;
    // A master move sends the segments alone. A moved group row can shift the end of its last
    // enabled block, so the program length is checked after it.
    if (drag.row == 0) {
        sendSegments();
    } else {
        sendRow(drag.row);
        sendLengthIfChanged();
    }
    emit editFinished(drag.row);
}

// ---- menu commands -------------------------------------------------------------------------

EffectTimeLine::Refusal EffectTimeLine::addBlock(int group)
{
    if (!effect_frames::isMode(mode_))
        return Refusal::NoMode;
    if (!rowEditable(group) || !bitmapsKnown())
        return Refusal::Unread;
    TimeLineRow& row = model_.editRow(group);
    // Worked out before the row is changed. The block then goes into index count, the first free
    // slot, and the count is raised last.
    const std::optional<TimeBlock> block = drag_rules::newBlock(row);
    if (!block)
        return row.count >= kBlocksPerRow ? Refusal::Full : Refusal::AtLatest;
    row.blocks[size_t(row.count)] = *block;
    row.flags[size_t(row.count)] = 0;
    ++row.count;
    model_.touchRow(group);
    sendRow(group);
    // The slot may hold a disabled block's flag from before; the new block is shown enabled.
    sendBitmaps();
    // The new block is enabled and last in its row, so it can set the length: if the longest row
    // ended at 30 and the new block ends at 40, 40 is sent.
    sendLengthIfChanged();
    return Refusal::None;
}

EffectTimeLine::Refusal EffectTimeLine::deleteAllBlocks(int group)
{
    if (!effect_frames::isMode(mode_))
        return Refusal::NoMode;
    // An incomplete row may be emptied: nothing of it is written back but the empty row.
    if (!isGroup(group) || model_.state(group) == RowState::Unread)
        return Refusal::Unread;
    emptyBlocks(model_.editRow(group));
    model_.setState(group, RowState::Known);
    model_.touchRow(group);
    // Replaces the record outright instead of editing it, because an incomplete row has no full
    // contents to edit.
    rows_.replace({mode_, group}, RowBlocks{});
    emit incompleteGroupsChanged();
    if (allRowsKnown()) {
        lengthSent_ = -1;
        sendLengthIfChanged();
    }
    return Refusal::None;
}

// The block to go is disabled, so it did not count towards the length. With ends 10, 20 and 30 and
// the third block disabled, the row counts 20 both before and after.
EffectTimeLine::Refusal EffectTimeLine::deleteBlock(int group, int block)
{
    if (!effect_frames::isMode(mode_))
        return Refusal::NoMode;
    // Whether the block is in use is known only from the enable bitmaps.
    if (!rowEditable(group) || !bitmapsKnown())
        return Refusal::Unread;
    TimeLineRow& row = model_.editRow(group);
    if (block < 1 || block > row.count)
        return Refusal::NoBlock;
    if (block != row.count)
        return Refusal::NotLast;
    if (row.flags[size_t(block - 1)] == 0)
        return Refusal::InUse;
    row.blocks[size_t(block - 1)] = TimeBlock{};
    row.selected[size_t(block - 1)] = false;
    --row.count;
    model_.touchRow(group);
    sendRow(group);
    sendLengthIfChanged();
    return Refusal::None;
}

// Switching the last enabled block changes the length: with ends 20 and 30, disabling the second
// takes the row from 30 to 20. While a visible row is incomplete the flags still go out at once,
// and only the length waits.
EffectTimeLine::Refusal EffectTimeLine::setBlockEnabled(int group, int block, bool enabled)
{
    if (!effect_frames::isMode(mode_))
        return Refusal::NoMode;
    if (!isGroup(group) || !bitmapsKnown())
        return Refusal::Unread;
    TimeLineRow& row = model_.editRow(group);
    if (block < 1 || block > row.count)
        return Refusal::NoBlock;
    row.flags[size_t(block - 1)] = enabled ? 0 : 1;
    model_.touchRow(group);
    sendBitmaps();
    sendLengthIfChanged();
    return Refusal::None;
}

void EffectTimeLine::copyBlock(int group, int block)
{
    model_.setClipboard(TimeLineModel::Clipboard{mode_, group, block});
}

// The frame names source and target by mode, group and block, so nothing is copied in the model.
// It is sent without a key, unlike the mask and length frames.
EffectTimeLine::Refusal EffectTimeLine::pasteBlock(int group, int block)
{
    if (!effect_frames::isMode(mode_))
        return Refusal::NoMode;
    const TimeLineModel::Clipboard& clip = model_.clipboard();
    if (!clip.valid() || !isGroup(group) || block < 1 || block > kBlocksPerRow)
        return Refusal::NoBlock;
    sender_.send(effect_frames::pasteBlockFrame(code(), {clip.mode, clip.row, clip.block}, {mode_, group, block}),
                 kPasteDelayMs);
    return Refusal::None;
}

void EffectTimeLine::clearClipboard()
{
    model_.setClipboard(TimeLineModel::Clipboard{});
}

EffectTimeLine::Refusal EffectTimeLine::deleteAllSegments()
{
    if (!effect_frames::isMode(mode_))
        return Refusal::NoMode;
    if (!segmentsKnown())
        return Refusal::Unread;
    TimeLineRow& master = model_.editRow(0);
    master.clear();
    model_.touchRow(0);
    sendSegments();
    return Refusal::None;
}

// Sends the mask alone, not the segments' positions.
EffectTimeLine::Refusal EffectTimeLine::setSegmentEnabled(int segment, bool enabled)
{
    if (!effect_frames::isMode(mode_))
        return Refusal::NoMode;
    if (!segmentsKnown())
        return Refusal::Unread;
    TimeLineRow& master = model_.editRow(0);
    if (segment < 1 || segment > master.count)
        return Refusal::NoBlock;
    master.flags[size_t(segment - 1)] = enabled ? 0 : 1;
    model_.touchRow(0);
    // Slots past the count stay false. With three segments and the second disabled the mask begins
    // true, false, true and is false from there on.
    std::array<bool, kMaxSegments> mask{};
    for (int i = 0; i < master.count && i < kMaxSegments; ++i)
        mask[size_t(i)] = master.flags[size_t(i)] == 0;
    sender_.send(effect_frames::segmentMaskWrite(code(), mode_, mask), kSegmentsDelayMs, key("effect-mask", mode_));
    return Refusal::None;
}

// ---- frames --------------------------------------------------------------------------------

void EffectTimeLine::sendRow(int group)
{
    // The blocks are captured by value, so the edit does not depend on the model's row staying
    // unchanged. It overwrites the whole record, which is why callers must have a Known row.
    rows_.edit({mode_, group}, [blocks = blocksOf(model_.row(group))](RowBlocks& r) { r = blocks; });
}

// One record holds the flags of all groups, so all of them are collected even when a single block
// was switched. Callers check bitmapsKnown first; otherwise the flags of unanswered groups would
// be written too.
void EffectTimeLine::sendBitmaps()
{
    effect_frames::EnableBitmaps enabled{};
    for (int group = 1; group <= kGroupRows; ++group) {
        for (int b = 0; b < kBlocksPerRow; ++b)
            enabled[size_t(group - 1)][size_t(b)] = model_.row(group).flags[size_t(b)] == 0;
    }
    bitmaps_.edit(mode_, [enabled](effect_frames::EnableBitmaps& e) { e = enabled; });
}

// Writes the whole master row, flags and recording length included, so callers need answered
// segments. The count is held to kMaxSegments to stay within the record's arrays.
void EffectTimeLine::sendSegments()
{
    const TimeLineRow& master = model_.row(0);
    effect_frames::Segments segments;
    segments.count = std::min(master.count, kMaxSegments);
    for (int i = 0; i < segments.count; ++i) {
        segments.segments[size_t(i)] = master.blocks[size_t(i)];
        segments.enabled[size_t(i)] = master.flags[size_t(i)] == 0;
    }
    segments.recordingLength = model_.recordingLength();
    segments_.edit(mode_, [segments](effect_frames::Segments& s) { s = segments; });
}

void EffectTimeLine::sendLengthIfChanged()
{
    // With a row unread or incomplete the length would be computed from part of the program:
    // it is sent once the rest has come.
    if (!allRowsKnown()) {
        lengthOwed_ = true;
        return;
    }
    const int length = currentLength();
    if (length == lengthSent_)
        return;
    // Noted before sending, so a further edit that leaves the length the same sends nothing.
    lengthSent_ = length;
    sender_.send(effect_frames::programLengthWrite(code(), mode_, length), kLengthDelayMs, key("effect-length", mode_));
}
