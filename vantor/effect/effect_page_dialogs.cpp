/*
 * Ties each dialog of the effect page to the function that runs it and to the texts shown when it
 * cannot run. The recording and segment dialogs live on the stack and block in exec(), so the
 * references in the call must stay valid until the dialog closes.
 */
#include "vantor/effect/effect_page_dialogs.h"

#include "vantor/fog/open_fog_machine_dialog.h"
#include "vantor/recording/dlg_dmx_record.h"
#include "vantor/recording/dlg_dmx_time_zone.h"

namespace {

void openRecording(const EffectDialogCall& call)
{
    CDlgDMXRecord dialog(call.context, call.timeLine, call.mode, call.parent);
    dialog.exec();
}

void openSegment(const EffectDialogCall& call)
{
    CDlgDmxTimeZone dialog(call.context, call.timeLine, call.segment, call.parent);
    dialog.exec();
}

void openFog(const EffectDialogCall& call)
{
    // Passes on neither the time line nor the segment.
    openFogMachineDialog(call.context, call.mode, call.parent);
}

}  // namespace

std::vector<EffectPageDialogEntry> effectPageDialogs()
{
    return {
        {EffectPageDialog::Recording, &openRecording, {}, QStringLiteral("请选择DMX模式")},
        {EffectPageDialog::Fog, &openFog, QStringLiteral("雾机控制页面尚未提供"), QStringLiteral("请选择效果灯模式.")},
        {EffectPageDialog::Segment, &openSegment, {}, QStringLiteral("请选择DMX模式")},
    };
}
