#pragma once
#include <QString>
#include <QStringList>

#include <map>

// The figure lists of the motion tab (combo 1358) and of the RGB tabs' gradient type (combo
// 1462): built-in names, then the names the controller keeps for its own figures.
namespace figure_lists {

// Entry 0 "动作默认", 1 "自定义", then figures 1 to 254 (entry i = figure i - 1).
QStringList motionEntries(const std::map<int, QString>& motionNames);
// The figure byte of a motion entry, and the entry of a figure byte.
int motionByte(int entry);
int motionEntry(int figureByte);

// Entry i = gradient type i, 0 "无" to 255.
QStringList gradientEntries(const std::map<int, QString>& colourNames);

// Types 0-10 are the controller's own and can neither be looked at nor changed.
inline constexpr int kLastSystemGradient = 10;

}  // namespace figure_lists
