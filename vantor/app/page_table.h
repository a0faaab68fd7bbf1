#pragma once
#include <QString>

#include <array>

class CDlgBase;
class QWidget;
struct PageContext;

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

// Builds a page as a hidden child of `parent`; the tests call the same functions.
using PageMaker = CDlgBase* (*)(PageContext& context, QWidget* parent);

struct PageEntry {
    PageId id;
    int commandId;        // ribbon command that shows the page
    const char* caption;  // UTF-8 ribbon text
    PageMaker make;       // nullptr: not built yet, a placeholder stands in
    // What the page shows is read from the controller, so without a link it shows nothing true.
    bool showsControllerData;
};

inline constexpr int kPageCount = 8;
const std::array<PageEntry, kPageCount>& pageTable();
// The entry of a page command, or nullptr.
const PageEntry* pageForCommand(int commandId);
QString pageCaption(PageId id);
// A built page whose content comes from the controller.
bool needsControllerToShowData(const PageEntry& entry);

// Builds one page as a hidden child of `parent`. Without a context (shell tests) every page is
// a placeholder with its caption.
CDlgBase* createPage(const PageEntry& entry, QWidget* parent, PageContext* context);
