/*
 * Maps each tab kind to the factory that builds its page; the fallback text is the same for all
 * kinds.
 */
#include "vantor/effect/effect_tab_pages.h"

#include "vantor/plate/dlg_tab3.h"
#include "vantor/tabs/effect_tab_factories.h"

using effect_tabs::TabKind;

std::vector<EffectTabPage> effectTabPages()
{
    // The tab carries its own name; its page only says it is not there yet.
    const auto notYet = [](const char*) { return effect_tabs::kNotBuiltYet; };
    // Colour plates and patterns share one factory, which can tell them apart only by the tab in
    // its call. A new TabKind needs its own entry here.
    return {
        {TabKind::Motion, &effect_tab_factories::motion, notYet("动作效果")},
        {TabKind::Dimming, &effect_tab_factories::dimming, notYet("调光效果")},
        {TabKind::ColourPlate, &makePlateTab, notYet("颜色盘")},
        {TabKind::Rgb, &effect_tab_factories::rgb, notYet("RGB色彩")},
        {TabKind::Pattern, &makePlateTab, notYet("图案")},
        {TabKind::Speed, &effect_tab_factories::speed, notYet("速度")},
        {TabKind::Other, &effect_tab_factories::other, notYet("其他控制")},
        {TabKind::Manual, &effect_tab_factories::manual, notYet("手动编程")},
    };
}
