/*
 * Builds the right-click menu from the clicked strip, the slice there and the group's flag for it,
 * and words the refusals of the edits behind it. It only reads the time line; carrying out a
 * command is left to the caller.
 */
#include "vantor/timeline/sound_menu_items.h"

#include "vantor/timeline/sound_time_line.h"

using C = SoundMenuCommand;

namespace {

const QString kEditNeedsEditedEffect = QStringLiteral("该时间块使用场景效果，启用编辑效果后才可以编辑");

}  // namespace

// On the master strip a hit slice gives the commands for that slice, and empty space those for the
// whole row. A group strip without a slice gives an empty list.
std::vector<SoundMenuItem> soundMenuItems(const SoundTimeLine& timeLine, int row, int slice)
{
    const TimeLineModel& model = timeLine.model();
    std::vector<SoundMenuItem> items;
    if (row == 0) {
        if (slice > 0) {
            items.push_back(menuItem(C::Order, QStringLiteral("声控顺序设置")));
            items.push_back(menuItem(C::Delete, QStringLiteral("删除")));
        } else {
            items.push_back(menuItem(C::New, QStringLiteral("新建")));
            items.push_back(menuItem(C::DeleteAll, QStringLiteral("删除所有")));
        }
        return items;
    }
    if (slice < 1 || row >= time_line::kRows || slice > model.row(row).count)
        return items;
    const bool sceneEffect = model.row(row).flags[size_t(slice - 1)] == 1;
    // A slice playing the scene effect has nothing of its own to edit, so Edit is disabled and
    // carries the reason.
    items.push_back(menuItem(C::Edit, QStringLiteral("编辑"), !sceneEffect, kEditNeedsEditedEffect));
    items.push_back(menuItem(C::UseEditedEffect, QStringLiteral("启用编辑效果")));
    // back() is the item just pushed, so this must directly follow its push_back.
    items.back().checked = !sceneEffect;
    items.push_back(menuItem(C::UseSceneEffect, QStringLiteral("启用场景效果")));
    items.back().checked = sceneEffect;
    return items;
}

// Refusals without a case, such as NoMode and NoSlice, give an empty text. The 20 and 2000 are
// written out and must follow the limits if those change.
QString soundRefusalText(int refusal)
{
    switch (SoundTimeLine::Refusal(refusal)) {
    case SoundTimeLine::Refusal::Full: return QStringLiteral("已添加20个时间块，不可以继续添加。");
    case SoundTimeLine::Refusal::AtLatest: return QStringLiteral("时间块已到2000秒，不可以继续添加。");
    case SoundTimeLine::Refusal::NotLast: return QStringLiteral("请从最后一个时间块开始删除。");
    case SoundTimeLine::Refusal::Unread: return QStringLiteral("时间块尚未读出，不能修改。");
    default: return {};
    }
}
