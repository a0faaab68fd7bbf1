#pragma once
#include <QString>

#include <array>

class CDlgBase;
class QWidget;
struct PageServices;

// The eight editor pages, in the order the view creates them.
enum class PageId {
    LightScene,
    SoundControlProgram,
    AirConditionerProgram,
    CentralControlProgram,
    GlobalSetting,
    EffectLightProgram,
    LightLibrarySetting,
    BackupRestore,
};

struct PageEntry {
    PageId id;
    int commandId;        // ribbon command that shows the page
    const char* caption;  // UTF-8 ribbon text
};

inline constexpr int kPageCount = 8;
const std::array<PageEntry, kPageCount>& pageTable();
// The entry of a page command, or nullptr.
const PageEntry* pageForCommand(int commandId);
QString pageCaption(PageId id);

// Builds one page as a hidden child of `parent` (page_factory.cpp).
CDlgBase* createPage(PageId id, QWidget* parent, const PageServices& services);
