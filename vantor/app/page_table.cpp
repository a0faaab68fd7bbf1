/*
 * Ties each editor page to its ribbon command, caption and factory in one constant table, and
 * answers lookups by scanning it. A command number leads through pageForCommand to an entry, and
 * createPage turns that entry into a widget. The table is a function-local static, so pointers to
 * its entries stay valid while the program runs.
 */
#include "vantor/app/page_table.h"

#include "vantor/app/command_ids.h"
#include "vantor/app/placeholder_page.h"
#include "vantor/central/dlg_central_control_program.h"
#include "vantor/effect/dlg_effect_light_program.h"
#include "vantor/global/dlg_global_setting.h"
#include "vantor/patch/dlg_light_library_setting.h"
#include "vantor/room/dlg_air_conditioner_program.h"
#include "vantor/scene/dlg_light_scene.h"
#include "vantor/sound/dlg_sound_control_program.h"
#include "vantor/storage/dlg_backup_restore.h"

// kPageCount must match the rows: an extra row does not compile, but a missing one compiles and
// leaves a zeroed entry with a null caption.
const std::array<PageEntry, kPageCount>& pageTable()
{
    using namespace command_id;
    // A built page replaces its nullptr here.
    static const std::array<PageEntry, kPageCount> table{{
        {PageId::LightScene, kLightScene, "场景配置", &makeLightScenePage, true},
        {PageId::SoundControlProgram, kSoundControl, "声控编程", &makeSoundControlProgramPage, true},
        {PageId::AirConditionerProgram, kAirConditionerProgram, "空调设置", &makeAirConditionerProgramPage, true},
        {PageId::CentralControlProgram, kCentralControlProgram, "中控设置", &makeCentralControlProgramPage, true},
        {PageId::GlobalSetting, kGlobalSetting, "全局设置", &makeGlobalSettingPage, true},
        {PageId::EffectLightProgram, kEffectLightProgram, "效果灯编程", &makeEffectLightProgramPage, true},
        {PageId::LightLibrarySetting, kLightLibrarySetting, "灯库配置", &makeLightLibrarySettingPage, true},
        // Files and USB images work without a controller.
        {PageId::BackupRestore, kBackupRestore, "备份还原", &makeBackupRestorePage, false},
    }};
    return table;
}

const PageEntry* pageForCommand(int commandId)
{
    for (const PageEntry& entry : pageTable()) {
        if (entry.commandId == commandId)
            return &entry;
    }
    return nullptr;
}

QString pageCaption(PageId id)
{
    for (const PageEntry& entry : pageTable()) {
        if (entry.id == id)
            return QString::fromUtf8(entry.caption);
    }
    return {};
}

// A placeholder reads nothing from the controller, so an entry without a factory gives false
// whatever its flag says.
bool needsControllerToShowData(const PageEntry& entry)
{
    return entry.make != nullptr && entry.showsControllerData;
}

CDlgBase* createPage(const PageEntry& entry, QWidget* parent, PageContext* context)
{
    // The factory takes the context by reference, so both pointers are tested before it is called.
    if (context && entry.make)
        return entry.make(*context, parent);
    return new PlaceholderPage(QString::fromUtf8(entry.caption), parent);
}
