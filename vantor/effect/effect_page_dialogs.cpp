#include "vantor/effect/effect_page_dialogs.h"

#include "vantor/fog/open_fog_machine_dialog.h"

std::vector<EffectPageDialogEntry> effectPageDialogs()
{
    return {
        {EffectPageDialog::Recording, nullptr, QStringLiteral("DMX录制页面尚未提供"), QStringLiteral("请选择DMX模式")},
        {EffectPageDialog::Fog,
         [](const EffectDialogCall& call) { openFogMachineDialog(call.context, call.mode, call.parent); },
         QStringLiteral("雾机控制页面尚未提供"), QStringLiteral("请选择效果灯模式.")},
        {EffectPageDialog::Segment, nullptr, QStringLiteral("时间段编辑窗口尚未提供"), QStringLiteral("请选择DMX模式")},
    };
}
