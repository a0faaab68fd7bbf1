/*
 * Turns mouse drags and menu commands on the time line into edits of the shared model, then hands
 * the changed record to the sender. A command first checks the mode and what has been answered,
 * then changes the model, and only then sends, because the send helpers read the rows back from
 * the model. Answers come in through the show functions, and settleLength decides afterwards
 * whether the program length is already right or still has to go out. The limits on moves and
 * segments come from drag_rules and recording_segments, which work on a row and know nothing of
 * the sender.
 */
#include "vantor/timeline/effect_mode_time_line.h"

#include "vantor/timeline/recording_segments.h"

using namespace time_line;
using drag_rules::Hit;
using drag_rules::HitPart;
using RowState = TimeLineModel::RowState;

namespace {

// The enable flags stay as they are: they arrive apart from the blocks, so clearing them here
// would lose flags that were answered first.
void emptyBlocks(TimeLineRow& row)
{
    row.blocks.fill(TimeBlock{});
    row.selected.fill(false);
    row.count = 0;
}

}  // namespace

EffectModeTimeLine::EffectModeTimeLine(TimeLineModel& model, EffectTimeLineSender& sender, QObject* parent)
    : QObject(parent), model_(model), sender_(sender)
{
    model_.setUp(TimeLineMode::Effect, RowKind::EffectMaster, RowKind::EffectGroup);
}

// The number is stored even when isMode rejects it; the editing commands then refuse with NoMode.
// A running drag has to be dropped, or the next release would send the emptied row under the new
// mode. The -1 matches no computed length, since programLength starts from 0 and only grows.
void EffectModeTimeLine::setMode(int mode)
{
    mode_ = mode;
    drag_.reset();
    lengthSent_ = -1;
    lengthOwed_ = false;
    model_.setPageMode(mode);
    model_.hideMarkers();
    model_.clearAll();
    emit incompleteGroupsChanged();
}

bool EffectModeTimeLine::rowEditable(int group) const
{
    return isMode(mode_) && isGroup(group) && model_.state(group) == RowState::Known;
}

std::vector<int> EffectModeTimeLine::incompleteGroups() const
{
    std::vector<int> groups;
    for (int group : model_.visibleGroups())
        if (model_.state(group) == RowState::Incomplete)
            groups.push_back(group);
    return groups;
}

// Looks at the same visible groups that currentLength measures, so a hidden unread group does not
// hold the length back. The bitmaps are needed too, because programLength skips disabled blocks.
bool EffectModeTimeLine::allRowsKnown() const
{
    for (int group : model_.visibleGroups()) {
        if (model_.state(group) != RowState::Known)
            return false;
    }
    return bitmapsKnown();
}

int EffectModeTimeLine::currentLength() const
{
    return drag_rules::programLength(model_.rows(), [this](int group) { return model_.isVisible(group); });
}

void EffectModeTimeLine::settleLength()
{
    if (!allRowsKnown())
        return;
    // An edit made while part of the program was unknown still owes the controller its length.
    if (lengthOwed_) {
        lengthOwed_ = false;
        lengthSent_ = -1;
        sendLengthIfChanged();
        return;
    }
    // Nothing is owed, so the controller is taken to hold what its own answers add up to. If they
    // give 40, lengthSent_ becomes 40 and nothing is sent until an edit leads to another length.
    lengthSent_ = currentLength();
}

// ---- answers -------------------------------------------------------------------------------

void EffectModeTimeLine::showGroupBlocks(int group, int count, const std::array<TimeBlock, kBlocksPerRow>& blocks,
                                         RowState state)
{
    TimeLineRow& row = model_.editRow(group);
    emptyBlocks(row);
    row.count = count;
    row.blocks = blocks;
    model_.setState(group, state);
}

// Fills every slot of every group, also those past the row's count, so blocks and flags may be
// answered in either order. A flag of 0 means enabled.
void EffectModeTimeLine::showEnableFlags(const std::array<std::array<bool, kBlocksPerRow>, kGroupRows>& enabled)
{
    for (int group = 1; group <= kGroupRows; ++group) {
        TimeLineRow& row = model_.editRow(group);
        for (int b = 0; b < kBlocksPerRow; ++b)
            row.flags[size_t(b)] = enabled[size_t(group - 1)][size_t(b)] ? 0 : 1;
    }
}

void EffectModeTimeLine::showSegments(int count, const std::array<TimeBlock, kMaxSegments>& segments,
                                      const std::array<bool, kMaxSegments>& enabled, int recordingLength)
{
    TimeLineRow& master = model_.editRow(0);
    master.clear();
    master.count = count;
    for (int i = 0; i < count; ++i) {
        master.blocks[size_t(i)] = segments[size_t(i)];
        master.flags[size_t(i)] = enabled[size_t(i)] ? 0 : 1;
    }
    model_.setRecordingLength(recordingLength);
    model_.touchRow(0);
}

// Changes the flags alone; the segments' positions, the count and the recording length stay as
// showSegments left them.
void EffectModeTimeLine::showSegmentFlags(const std::array<bool, kMaxSegments>& enabled)
{
    TimeLineRow& master = model_.editRow(0);
    for (int i = 0; i < kMaxSegments; ++i)
        master.flags[size_t(i)] = enabled[size_t(i)] ? 0 : 1;
    model_.touchRow(0);
}

// ---- mouse ---------------------------------------------------------------------------------

Hit EffectModeTimeLine::hitAt(int row, int x) const
{
    if (row < 0 || row >= kRows)
        return {};
    return drag_rules::hitTest(model_.row(row), x, model_.pixelsPerSecond());
}

// Selecting and dragging are separate: a block of a locked row can still be selected and its row
// highlighted, but no drag starts there. A press that hits no block leaves the old selection in
// place.
void EffectModeTimeLine::press(int row, int x)
{
    drag_.reset();
    const Hit hit = hitAt(row, x);
    if (hit.part == HitPart::None)
        return;
    for (int r = 0; r < kRows; ++r)
        model_.editRow(r).selected.fill(false);
    model_.editRow(row).selected[size_t(hit.block)] = true;
    // Read before it is overwritten, because the row losing the highlight has to be touched as
    // well as the one gaining it.
    const int previous = model_.highlightedRow();
    model_.setHighlightedRow(row);
    model_.touchRow(previous);
    model_.touchRow(row);
    const bool movable = row == 0 ? segmentsKnown() && isMode(mode_) : rowEditable(row);
    if (movable)
        drag_ = Drag{row, hit, x, false};
}

void EffectModeTimeLine::dragTo(int x)
{
    if (!drag_)
        return;
    // The anchor moves by the whole seconds taken and the rest is kept. At 10 pixels per second a
    // pointer 14 pixels to the right gives 1 second, the anchor moves 10, and the other 4 count
    // towards the next second.
    const std::optional<int> seconds = drag_rules::takeSeconds(drag_->anchorX, x, model_.pixelsPerSecond());
    if (!seconds)
        return;
    TimeLineRow& row = model_.editRow(drag_->row);
    const int b = drag_->hit.block;
    TimeLineRow moved = row;
    if (drag_->row == 0)
        moved = drag_rules::moveSegment(row, b, *seconds);
    else if (drag_->hit.part == HitPart::StartEdge)
        moved = drag_rules::dragStartEdge(row, b, *seconds);
    else if (drag_->hit.part == HitPart::EndEdge)
        moved = drag_rules::dragEndEdge(row, b, *seconds);
    else
        moved = drag_rules::moveBlock(row, b, *seconds);
    // A move cut to nothing by the rules leaves the row untouched. Once set, `changed` stays set,
    // so a block dragged away and back again is still sent on release.
    if (moved.blocks != row.blocks) {
        row = moved;
        drag_->changed = true;
        model_.touchRow(drag_->row);
    }
    showDragMarkers();
}

void EffectModeTimeLine::showDragMarkers()
{
    const drag_rules::Span span = drag_rules::shownSpan(model_.row(drag_->row), drag_->hit.block);
    model_.showMarkers(span.from, span.to, true);
}

void EffectModeTimeLine::release()
{
    if (!drag_)
        return;
    // The drag is copied and cleared before anything is sent, so a slot run by editFinished finds
    // no drag in progress.
    const Drag drag = *drag_;
    drag_.reset();
    model_.hideMarkers();
    if (!drag.changed)
        return;
    if (drag.row == 0) {
        sendSegments();
    } else {
        sendRow(drag.row);
        sendLengthIfChanged();
    }
    emit editFinished(drag.row);
}

// ---- menu commands -------------------------------------------------------------------------

EffectModeTimeLine::Refusal EffectModeTimeLine::addBlock(int group)
{
    if (!isMode(mode_))
        return Refusal::NoMode;
    if (!rowEditable(group) || !bitmapsKnown())
        return Refusal::Unread;
    TimeLineRow& row = model_.editRow(group);
    const std::optional<TimeBlock> block = drag_rules::newBlock(row);
    // newBlock gives nothing for two reasons, and the count tells them apart: a row with every
    // slot taken is Full, otherwise the start would come too late.
    if (!block)
        return row.count >= kBlocksPerRow ? Refusal::Full : Refusal::AtLatest;
    row.blocks[size_t(row.count)] = *block;
    row.flags[size_t(row.count)] = 0;
    ++row.count;
    model_.touchRow(group);
    sendRow(group);
    // The slot may hold a disabled block's flag from before; the new block is shown enabled.
    sendBitmaps();
    sendLengthIfChanged();
    return Refusal::None;
}

// Uses replaceGroupBlocks instead of sendRow, since the row need not have been complete.
// Afterwards the row is Known, because an empty row is fully described, and it becomes editable.
EffectModeTimeLine::Refusal EffectModeTimeLine::deleteAllBlocks(int group)
{
    if (!isMode(mode_))
        return Refusal::NoMode;
    // An incomplete row may be emptied: nothing of it is written back but the empty row.
    if (!isGroup(group) || model_.state(group) == RowState::Unread)
        return Refusal::Unread;
    emptyBlocks(model_.editRow(group));
    model_.setState(group, RowState::Known);
    model_.touchRow(group);
    sender_.replaceGroupBlocks(mode_, model_.row(group));
    emit incompleteGroupsChanged();
    if (allRowsKnown()) {
        // Forces the length out even when it equals the last one sent.
        lengthSent_ = -1;
        sendLengthIfChanged();
    }
    return Refusal::None;
}

// Only the last block can go, so the numbers of the others, and the flags stored under them, keep
// their meaning. It must be disabled first.
EffectModeTimeLine::Refusal EffectModeTimeLine::deleteBlock(int group, int block)
{
    if (!isMode(mode_))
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

// Does not need an editable row: the flags are a record of their own, so a block of an incomplete
// row can be switched as long as its number is within the count.
EffectModeTimeLine::Refusal EffectModeTimeLine::setBlockEnabled(int group, int block, bool enabled)
{
    if (!isMode(mode_))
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

// Keeps the address of the block, not its contents; nothing is checked until pasteBlock asks
// whether the clipboard is valid.
void EffectModeTimeLine::copyBlock(int group, int block)
{
    model_.setClipboard(TimeLineModel::Clipboard{mode_, group, block});
}

// The target may lie past the row's count, up to kBlocksPerRow. The model is not changed here.
EffectModeTimeLine::Refusal EffectModeTimeLine::pasteBlock(int group, int block)
{
    if (!isMode(mode_))
        return Refusal::NoMode;
    const TimeLineModel::Clipboard& clip = model_.clipboard();
    if (!clip.valid() || !isGroup(group) || block < 1 || block > kBlocksPerRow)
        return Refusal::NoBlock;
    sender_.sendPaste(clip, mode_, group, block);
    return Refusal::None;
}

void EffectModeTimeLine::clearClipboard()
{
    model_.setClipboard(TimeLineModel::Clipboard{});
}

EffectModeTimeLine::Refusal EffectModeTimeLine::deleteAllSegments()
{
    if (const Refusal refusal = segmentsEditable(); refusal != Refusal::None)
        return refusal;
    TimeLineRow& master = model_.editRow(0);
    master.clear();
    model_.touchRow(0);
    sendSegments();
    return Refusal::None;
}

EffectModeTimeLine::Refusal EffectModeTimeLine::setSegmentEnabled(int segment, bool enabled)
{
    if (const Refusal refusal = segmentsEditable(); refusal != Refusal::None)
        return refusal;
    TimeLineRow& master = model_.editRow(0);
    if (segment < 1 || segment > master.count)
        return Refusal::NoBlock;
    master.flags[size_t(segment - 1)] = enabled ? 0 : 1;
    model_.touchRow(0);
    sender_.sendSegmentFlags(mode_, master);
    return Refusal::None;
}

// The mode is checked first, so the sender is not asked about segments of a number that is no
// mode.
EffectModeTimeLine::Refusal EffectModeTimeLine::segmentsEditable() const
{
    if (!isMode(mode_))
        return Refusal::NoMode;
    return segmentsKnown() ? Refusal::None : Refusal::Unread;
}

// Copies field by field so that whatever else the model keeps in row 0 is left alone, then sends
// the whole set of segments and reports the edit.
void EffectModeTimeLine::takeSegments(const TimeLineRow& master)
{
    TimeLineRow& row = model_.editRow(0);
    row.blocks = master.blocks;
    row.flags = master.flags;
    row.selected = master.selected;
    row.count = master.count;
    model_.touchRow(0);
    sendSegments();
    emit editFinished(0);
}

EffectModeTimeLine::Refusal EffectModeTimeLine::addSegment(int start, int end)
{
    if (const Refusal refusal = segmentsEditable(); refusal != Refusal::None)
        return refusal;
    // Checked before `added` is called, so that an empty result from it can be reported as
    // AtLatest.
    if (model_.row(0).count >= kMaxSegments)
        return Refusal::SegmentsFull;
    if (!recording_segments::inRange(start, end, model_.recordingLength()))
        return Refusal::OutOfRange;
    const std::optional<TimeLineRow> row = recording_segments::added(model_.row(0), start, end);
    if (!row)
        return Refusal::AtLatest;
    takeSegments(*row);
    return Refusal::None;
}

EffectModeTimeLine::Refusal EffectModeTimeLine::replaceSegment(int segment, int start, int end)
{
    if (const Refusal refusal = segmentsEditable(); refusal != Refusal::None)
        return refusal;
    if (segment < 1 || segment > model_.row(0).count)
        return Refusal::NoBlock;
    if (!recording_segments::inRange(start, end, model_.recordingLength()))
        return Refusal::OutOfRange;
    const std::optional<TimeLineRow> row = recording_segments::replaced(model_.row(0), segment, start, end);
    if (!row)
        return Refusal::AtLatest;
    takeSegments(*row);
    return Refusal::None;
}

// Needs no range check of its own: an empty result from `removed` is reported as NoBlock.
EffectModeTimeLine::Refusal EffectModeTimeLine::removeSegment(int segment)
{
    if (const Refusal refusal = segmentsEditable(); refusal != Refusal::None)
        return refusal;
    const std::optional<TimeLineRow> row = recording_segments::removed(model_.row(0), segment);
    if (!row)
        return Refusal::NoBlock;
    takeSegments(*row);
    return Refusal::None;
}

// ---- sending -------------------------------------------------------------------------------

void EffectModeTimeLine::sendRow(int group)
{
    sender_.sendGroupBlocks(mode_, model_.row(group));
}

void EffectModeTimeLine::sendBitmaps()
{
    sender_.sendEnableFlags(mode_, model_.rows());
}

void EffectModeTimeLine::sendSegments()
{
    sender_.sendSegments(mode_, model_.row(0), model_.recordingLength());
}

void EffectModeTimeLine::sendLengthIfChanged()
{
    // With a row unread or incomplete the length would be computed from part of the program:
    // it is sent once the rest has come.
    if (!allRowsKnown()) {
        // The debt is paid by settleLength when the last missing answer comes in.
        lengthOwed_ = true;
        return;
    }
    const int length = currentLength();
    if (length == lengthSent_)
        return;
    lengthSent_ = length;
    sender_.sendProgramLength(mode_, length);
}
