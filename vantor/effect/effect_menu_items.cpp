#include "vantor/effect/effect_menu_items.h"

#include "vantor/timeline/effect_time_line.h"

using C = EffectMenuCommand;

namespace {

const QString kNotRead = QStringLiteral("该组的时间块尚未读全，不能修改");
const QString kNoRecordingDialog = QStringLiteral("时间段在“DMX录制”中编辑");

}  // namespace

std::vector<EffectMenuItem> effectMenuItems(const EffectTimeLine& timeLine, int row, int block)
{
    const TimeLineModel& model = timeLine.model();
    std::vector<EffectMenuItem> items;
    if (row == 0) {
        if (block > 0) {
            const bool disabled = model.row(0).flags[size_t(block - 1)] == 1;
            items.push_back(menuItem(C::Enable, QStringLiteral("启用")));
            items.back().checked = !disabled;
            items.push_back(menuItem(C::Disable, QStringLiteral("禁用")));
            items.back().checked = disabled;
            items.push_back(menuItem(C::EditSegment, QStringLiteral("编辑"), false, kNoRecordingDialog));
        } else {
            items.push_back(menuItem(C::NewSegment, QStringLiteral("新建"), false, kNoRecordingDialog));
            items.push_back(menuItem(C::DeleteAllSegments, QStringLiteral("删除所有")));
        }
        return items;
    }
    const bool editable = timeLine.rowEditable(row);
    const bool known = model.state(row) != TimeLineModel::RowState::Unread;
    if (block > 0) {
        const bool disabled = model.row(row).flags[size_t(block - 1)] == 1;
        items.push_back(menuItem(C::Enable, QStringLiteral("启用"), timeLine.bitmapsKnown(), kNotRead));
        items.back().checked = !disabled;
        items.push_back(menuItem(C::Disable, QStringLiteral("禁用"), timeLine.bitmapsKnown(), kNotRead));
        items.back().checked = disabled;
        items.push_back(menuItem(C::Edit, QStringLiteral("编辑")));
        items.push_back(menuItem(C::Delete, QStringLiteral("删除"), editable, kNotRead));
        items.push_back(menuItem(C::DeleteAll, QStringLiteral("删除全部"), known, kNotRead));
        items.push_back(menuItem(C::Separator, QString()));
        const TimeLineModel::Clipboard& clip = model.clipboard();
        items.push_back(menuItem(C::Copy, clip.valid() ? QStringLiteral("复制(%1-%2-%3)").arg(clip.mode).arg(clip.row).arg(clip.block)
                                                   : QStringLiteral("复制")));
        items.back().checked = clip.valid();
        items.push_back(menuItem(C::Paste, QStringLiteral("粘贴"), clip.valid()));
    } else {
        items.push_back(menuItem(C::New, QStringLiteral("新建"), editable && timeLine.bitmapsKnown(), kNotRead));
        items.push_back(menuItem(C::DeleteAll, QStringLiteral("删除全部"), known, kNotRead));
        items.push_back(menuItem(C::Separator, QString()));
        items.push_back(menuItem(C::ClearClipboard, QStringLiteral("清空剪贴板")));
    }
    return items;
}
