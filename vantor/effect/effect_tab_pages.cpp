#include "vantor/effect/effect_tab_pages.h"

#include "vantor/plate/dlg_tab3.h"

using effect_tabs::TabKind;

std::vector<EffectTabPage> effectTabPages()
{
    // The tab carries its own name; its page only says it is not there yet.
    const auto notYet = [](const char*) { return effect_tabs::kNotBuiltYet; };
    return {
        {TabKind::Motion, nullptr, notYet("动作效果")},
        {TabKind::Dimming, nullptr, notYet("调光效果")},
        {TabKind::ColourPlate, &makePlateTab, notYet("颜色盘")},
        {TabKind::Rgb, nullptr, notYet("RGB色彩")},
        {TabKind::Pattern, &makePlateTab, notYet("图案")},
        {TabKind::Speed, nullptr, notYet("速度")},
        {TabKind::Other, nullptr, notYet("其他控制")},
        {TabKind::Manual, nullptr, notYet("手动编程")},
    };
}
