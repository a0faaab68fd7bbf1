#pragma once
#include <QList>
#include <QString>

// Room scenes are numbered 0 to 36; 25 is the brightness key and a dimming record, never a scene.
namespace scene_numbering {

inline constexpr int kFirstScene = 0;
inline constexpr int kLastScene = 36;
inline constexpr int kBrightnessKey = 25;
inline constexpr int kNoScene = -1;
inline constexpr int kAllOffScene = 11;
inline constexpr int kAllOnScene = 12;

bool isScene(int number);
// 0..36 without 25, in order.
QList<int> allScenes();

enum class SceneGroup { Light, Function };
SceneGroup groupOf(int scene);
// Button caption; a line break separates number and name where the caption has one.
QString caption(int scene);

// Numbers offered as copy sources for `current` (every scene but the current one).
QList<int> sourceScenes(int current);
// Index in `sources` to select after a rebuild: the previous number if still offered, else 0.
int sourceSelectionAfterRebuild(const QList<int>& sources, int previousSource);

}  // namespace scene_numbering
