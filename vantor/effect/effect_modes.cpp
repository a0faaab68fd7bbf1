/*
 * Builds the list of modes that can be copied from and finds the selection again after a rebuild.
 */
#include "vantor/effect/effect_modes.h"

namespace effect_modes {

// A `current` outside 1 to 16 removes nothing and leaves all 16.
QList<int> sourceModes(int current)
{
    QList<int> modes;
    for (int m = 1; m <= kModes; ++m) {
        if (m != current)
            modes.append(m);
    }
    return modes;
}

int sourceSelectionAfterRebuild(const QList<int>& sources, int previous)
{
    const int at = int(sources.indexOf(previous));
    return at < 0 ? 0 : at;
}

}  // namespace effect_modes
