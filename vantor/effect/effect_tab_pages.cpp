#include "vantor/effect/effect_tab_pages.h"

using effect_tabs::TabKind;

std::vector<EffectTabPage> effectTabPages()
{
    const auto notYet = [](const char* name) { return QStringLiteral("%1页面尚未提供").arg(QString::fromUtf8(name)); };
    return {
        {TabKind::Motion, nullptr, notYet("动作效果")},
        {TabKind::Dimming, nullptr, notYet("调光效果")},
        {TabKind::ColourPlate, nullptr, notYet("颜色盘")},
        {TabKind::Rgb, nullptr, notYet("RGB色彩")},
        {TabKind::Pattern, nullptr, notYet("图案")},
        {TabKind::Speed, nullptr, notYet("速度")},
        {TabKind::Other, nullptr, notYet("其他控制")},
        {TabKind::Manual, nullptr, notYet("手动编程")},
    };
}
