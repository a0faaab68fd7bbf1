#include "vantor/sound/sound_page_parts.h"

#include "vantor/sound/dlg_sound_control_order_setting.h"

SoundPageParts soundPageParts()
{
    SoundPageParts parts;
    // The ambient page and the scene program editor are plugged in here when they are built.
    parts.openOrderEditor = &openSoundOrderEditor;
    return parts;
}
