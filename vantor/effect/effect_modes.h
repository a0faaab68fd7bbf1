#pragma once
#include <QList>

// The 16 effect modes and the copy source list of the effect page.
namespace effect_modes {

inline constexpr int kModes = 16;
inline bool isMode(int mode)
{
    return mode >= 1 && mode <= kModes;
}

// 1 to 16 without the current mode.
QList<int> sourceModes(int current);
// Index to select after the list was rebuilt: the previous source when still offered, else 0.
int sourceSelectionAfterRebuild(const QList<int>& sources, int previous);

}  // namespace effect_modes
