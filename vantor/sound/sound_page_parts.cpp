/*
 * Connects the sound page to its ambient sub-page and its two editors through callbacks.
 */
#include "vantor/sound/sound_page_parts.h"

#include "vantor/ambient/dlg_sound_control_ambient_light.h"
#include "vantor/sound/dlg_sound_control_order_setting.h"
#include "vantor/soundscene/dlg_sound_control_scene_program.h"

SoundPageParts soundPageParts()
{
    SoundPageParts parts;
    parts.makeAmbientPage = [](PageContext& context, QWidget* parent) -> QWidget* {
        return makeSoundAmbientLightPage(context, parent);
    };
    parts.showAmbientProgram = [](QWidget* page, int program) {
        // The cast is unchecked: `page` must really be a CDlgSoundControlAmbientLight, which is
        // why the page should pass back what makeAmbientPage gave it.
        static_cast<CDlgSoundControlAmbientLight*>(page)->setProgram(program);
    };
    parts.openSceneEditor = &openSoundSceneEditor;
    parts.openOrderEditor = &openSoundOrderEditor;
    return parts;
}
