/*
 * Builds the list of entries for one right-click on the effect time line and words the refusals.
 * Two questions pick the menu: is the pointer on the master strip (row 0) or on a group row, and
 * is it on a block or on empty space. Nothing is changed or sent here. An entry whose data has not
 * been read stays in the menu, disabled, with the reason beside it, so what the user sees follows
 * the read state kept by EffectTimeLine and its model.
 */
#include "vantor/effect/effect_menu_items.h"

#include "vantor/effect/effect_time_line.h"

using C = EffectMenuCommand;

namespace {

// Kept without a full stop for use as a menu reason; effectRefusalText() adds one for the message.
const QString kNotRead = QStringLiteral("该组的时间块尚未读全，不能修改");
const QString kFlagsNotRead = QStringLiteral("时间块的启用状态尚未读出，不能修改");
const QString kSegmentsNotRead = QStringLiteral("时间段尚未读出，不能修改");

}  // namespace

// Refusals not listed fall to the default and give an empty string, which callers must take as
// "say nothing".
QString effectRefusalText(EffectTimeLine::Refusal refusal)
{
    switch (refusal) {
    case EffectTimeLine::Refusal::AtLatest: return QStringLiteral("时间块已到2000秒，不可以继续添加。");
    case EffectTimeLine::Refusal::NotLast: return QStringLiteral("请从最后一个时间块开始删除。");
    case EffectTimeLine::Refusal::InUse: return QStringLiteral("此时间块已经被使用，不可以删除。");
    case EffectTimeLine::Refusal::Unread: return kNotRead + QStringLiteral("。");
    case EffectTimeLine::Refusal::SegmentsFull: return QStringLiteral("最多可以添加10个时间段.");
    case EffectTimeLine::Refusal::OutOfRange: return QStringLiteral("数据不在合理范围内，请重新输入");
    default: return {};
    }
}

std::vector<EffectMenuItem> effectMenuItems(const EffectTimeLine& timeLine, int row, int block,
                                            const QString& noSegmentDialog)
{
    const TimeLineModel& model = timeLine.model();
    std::vector<EffectMenuItem> items;
    if (row == 0) {
        if (block > 0) {
            // `block` counts from 1 and the flags from 0, so block 3 looks at flags[2]. A flag of
            // 1 means disabled.
            const bool disabled = model.row(0).flags[size_t(block - 1)] == 1;
            const bool known = timeLine.segmentsKnown();
            items.push_back(menuItem(C::Enable, QStringLiteral("启用"), known, kSegmentsNotRead));
            items.back().checked = !disabled;
            items.push_back(menuItem(C::Disable, QStringLiteral("禁用"), known, kSegmentsNotRead));
            items.back().checked = disabled;
            // Unread segments take precedence over a missing dialog as the reason, because
            // `noSegmentDialog` may be empty while the segments are still unread.
            items.push_back(menuItem(C::EditSegment, QStringLiteral("编辑"), known && noSegmentDialog.isEmpty(),
                                     known ? noSegmentDialog : kSegmentsNotRead));
        } else {
            const bool known = timeLine.segmentsKnown();
            items.push_back(menuItem(C::NewSegment, QStringLiteral("新建"), known && noSegmentDialog.isEmpty(),
                                     known ? noSegmentDialog : kSegmentsNotRead));
            items.push_back(
                menuItem(C::DeleteAllSegments, QStringLiteral("删除所有"), timeLine.segmentsKnown(), kSegmentsNotRead));
        }
        return items;
    }
    const bool editable = timeLine.rowEditable(row);
    const bool known = model.state(row) != TimeLineModel::RowState::Unread;
    if (block > 0) {
        const bool disabled = model.row(row).flags[size_t(block - 1)] == 1;
        // Needs the bitmaps of the whole mode, not just this row: sendEnableFlags() writes the
        // flags of all groups in one frame.
        items.push_back(menuItem(C::Enable, QStringLiteral("启用"), timeLine.bitmapsKnown(), kNotRead));
        items.back().checked = !disabled;
        items.push_back(menuItem(C::Disable, QStringLiteral("禁用"), timeLine.bitmapsKnown(), kNotRead));
        items.back().checked = disabled;
        items.push_back(menuItem(C::Edit, QStringLiteral("编辑")));
        // Whether the block is in use is known only from the enable bitmaps.
        items.push_back(menuItem(C::Delete, QStringLiteral("删除"), editable && timeLine.bitmapsKnown(),
                                 editable ? kFlagsNotRead : kNotRead));
        // Asks less than "删除": a row that is only partly read (Incomplete) can still be cleared as
        // a whole.
        items.push_back(menuItem(C::DeleteAll, QStringLiteral("删除全部"), known, kNotRead));
        items.push_back(menuItem(C::Separator, QString()));
        const TimeLineModel::Clipboard& clip = model.clipboard();
        // With block 3 of row 5 in mode 2 on the clipboard this reads "复制(2-5-3)".
        items.push_back(menuItem(C::Copy, clip.valid() ? QStringLiteral("复制(%1-%2-%3)").arg(clip.mode).arg(clip.row).arg(clip.block)
                                                   : QStringLiteral("复制")));
        items.back().checked = clip.valid();
        items.push_back(menuItem(C::Paste, QStringLiteral("粘贴"), clip.valid()));
    } else {
        const TimeLineRow& r = model.row(row);
        // True only for a row that has blocks and room in its count, yet no place for a new one in
        // time. An empty or a full row does not count.
        const bool atLatest = r.count > 0 && r.count < time_line::kBlocksPerRow && !drag_rules::newBlock(r);
        // The reason follows the same order as the conditions: row unread, then flags unread, then
        // no time left.
        items.push_back(menuItem(C::New, QStringLiteral("新建"), editable && timeLine.bitmapsKnown() && !atLatest,
                                 !editable ? kNotRead : !timeLine.bitmapsKnown() ? kFlagsNotRead : effectRefusalText(EffectTimeLine::Refusal::AtLatest)));
        items.push_back(menuItem(C::DeleteAll, QStringLiteral("删除全部"), known, kNotRead));
        items.push_back(menuItem(C::Separator, QString()));
        items.push_back(menuItem(C::ClearClipboard, QStringLiteral("清空剪贴板")));
    }
    return items;
}
