#pragma once
#include "vantor/timeline/time_line_menu_item.h"

#include <QString>

#include <vector>

class SoundTimeLine;

// The right-click menus of the time line in sound mode, for the strip and slice under the
// pointer; on a group strip the slice is the master row's slice at that place.
enum class SoundMenuCommand { Order, Delete, New, DeleteAll, Edit, UseEditedEffect, UseSceneEffect };

using SoundMenuItem = TimeLineMenuItem<SoundMenuCommand>;

// `row` 0 is the master strip; `slice` is 1-based, 0 when no slice is under the pointer.
std::vector<SoundMenuItem> soundMenuItems(const SoundTimeLine& timeLine, int row, int slice);

// What the installer is told when a command is refused; empty when nothing is said.
QString soundRefusalText(int refusal);
