/*
 * Decides which numbers are scenes and supplies their captions, groups and copy sources. Captions
 * and groups come from one table searched by number, with a plain numbered caption and the light
 * group as fallback. The lists are built through isScene, so a change there reaches them as well.
 */
#include "vantor/scene/scene_numbering.h"

namespace scene_numbering {

namespace {
struct NamedScene {
    int number;
    const char* caption;
    SceneGroup group;
};

// Scenes 29 to 36 have no name and are built from the number alone.
const NamedScene kNamedScenes[] = {
    {0, "场景0\n默认", SceneGroup::Light},
    {1, "场景1\n选秀", SceneGroup::Light},
    {2, "场景2\n抒情", SceneGroup::Light},
    {3, "场景3\nK歌", SceneGroup::Light},
    {4, "场景4\n动感", SceneGroup::Light},
    {5, "场景5\n商务", SceneGroup::Light},
    {6, "场景6\n明亮", SceneGroup::Light},
    {7, "场景7\n慢摇", SceneGroup::Light},
    {8, "场景8\n柔和", SceneGroup::Light},
    {9, "场景9\n清洁", SceneGroup::Light},
    {10, "场景10\n浪漫", SceneGroup::Light},
    {11, "场景11\n关", SceneGroup::Light},
    {12, "场景12\n开", SceneGroup::Light},
    {13, "场景13\n开/关", SceneGroup::Light},
    {14, "场景14\n吊灯", SceneGroup::Light},
    {15, "场景15\n射灯", SceneGroup::Light},
    {16, "场景16\n灯带", SceneGroup::Light},
    {17, "场景17\n筒灯", SceneGroup::Light},
    {18, "场景18\n背景灯", SceneGroup::Light},
    {19, "场景19\n茶几灯", SceneGroup::Light},
    {20, "场景20\n激光灯", SceneGroup::Light},
    {21, "场景21\n迎宾", SceneGroup::Light},
    {22, "场景22\n控制开关", SceneGroup::Function},
    {23, "场景23 K", SceneGroup::Light},
    {24, "场景24 G", SceneGroup::Light},
    {26, "场景26\n渐变开发", SceneGroup::Function},
    {27, "场景27\n摇麦场景1", SceneGroup::Function},
    {28, "场景28\n摇麦场景2", SceneGroup::Function},
};

// Searches by number because the table has a gap: the row at index 25 holds scene 26. The returned
// pointer refers to a constant table and stays valid.
const NamedScene* findNamed(int scene)
{
    for (const NamedScene& named : kNamedScenes)
        if (named.number == scene)
            return &named;
    return nullptr;
}
}  // namespace

bool isScene(int number)
{
    return number >= kFirstScene && number <= kLastScene && number != kBrightnessKey;
}

QList<int> allScenes()
{
    QList<int> scenes;
    for (int n = kFirstScene; n <= kLastScene; ++n)
        if (isScene(n))
            scenes.append(n);
    return scenes;
}

// Does not test isScene, so a number without a row, 25 included, counts as Light.
SceneGroup groupOf(int scene)
{
    const NamedScene* named = findNamed(scene);
    return named ? named->group : SceneGroup::Light;
}

QString caption(int scene)
{
    if (const NamedScene* named = findNamed(scene))
        return QString::fromUtf8(named->caption);
    return QStringLiteral("场景%1").arg(scene);
}

// If `current` is not a scene, nothing is removed and the full list of 36 comes back.
QList<int> sourceScenes(int current)
{
    QList<int> sources = allScenes();
    sources.removeAll(current);
    return sources;
}

// With 3 as the current scene the sources run 0, 1, 2, 4, 5 and so on: a previous source of 5
// gives index 4, while a previous source of 3 is gone and gives index 0. An empty list gives 0
// too.
int sourceSelectionAfterRebuild(const QList<int>& sources, int previousSource)
{
    const int index = int(sources.indexOf(previousSource));
    return index >= 0 ? index : 0;
}

}  // namespace scene_numbering
