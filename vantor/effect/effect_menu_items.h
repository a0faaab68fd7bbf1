#pragma once
#include "vantor/effect/effect_time_line.h"
#include "vantor/timeline/time_line_menu_item.h"

#include <QString>

#include <vector>

// The right-click menus of the effect time line: what each offers for the strip and block
// under the pointer, with check marks, and why an item is unavailable.
enum class EffectMenuCommand {
    Enable, Disable, Edit, Delete, DeleteAll, Copy, Paste, New, ClearClipboard,
    NewSegment, EditSegment, DeleteAllSegments, Separator,
};

using EffectMenuItem = TimeLineMenuItem<EffectMenuCommand>;

// What the installer is told when a command is refused (nothing for the silent refusals).
QString effectRefusalText(EffectTimeLine::Refusal refusal);

// `row` 0 is the master strip; `block` is 1-based, 0 when no block is under the pointer.
// `noSegmentDialog`: why the master row's "新建" and "编辑" cannot open the segment dialog (it is
// not built); empty once it is.
std::vector<EffectMenuItem> effectMenuItems(const EffectTimeLine& timeLine, int row, int block,
                                            const QString& noSegmentDialog);
