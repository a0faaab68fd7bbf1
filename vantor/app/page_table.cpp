#include "vantor/app/page_table.h"

#include "vantor/app/command_ids.h"

const std::array<PageEntry, kPageCount>& pageTable()
{
    using namespace command_id;
    static const std::array<PageEntry, kPageCount> table{{
        {PageId::LightScene, kLightScene, "场景配置"},
        {PageId::SoundControlProgram, kSoundControl, "声控编程"},
        {PageId::AirConditionerProgram, kAirConditionerProgram, "空调设置"},
        {PageId::CentralControlProgram, kCentralControlProgram, "中控设置"},
        {PageId::GlobalSetting, kGlobalSetting, "全局设置"},
        {PageId::EffectLightProgram, kEffectLightProgram, "效果灯编程"},
        {PageId::LightLibrarySetting, kLightLibrarySetting, "灯库配置"},
        {PageId::BackupRestore, kBackupRestore, "备份还原"},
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
