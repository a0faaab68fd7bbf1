#include "vantor/app/page_table.h"
#include "vantor/app/placeholder_page.h"

// One line per page: a page that gets built replaces its placeholder here.
CDlgBase* createPage(PageId id, QWidget* parent)
{
    switch (id) {
    case PageId::LightScene: return new PlaceholderPage(pageCaption(id), parent);
    case PageId::SoundControlProgram: return new PlaceholderPage(pageCaption(id), parent);
    case PageId::AirConditionerProgram: return new PlaceholderPage(pageCaption(id), parent);
    case PageId::CentralControlProgram: return new PlaceholderPage(pageCaption(id), parent);
    case PageId::GlobalSetting: return new PlaceholderPage(pageCaption(id), parent);
    case PageId::EffectLightProgram: return new PlaceholderPage(pageCaption(id), parent);
    case PageId::LightLibrarySetting: return new PlaceholderPage(pageCaption(id), parent);
    case PageId::BackupRestore: return new PlaceholderPage(pageCaption(id), parent);
    }
    return nullptr;
}
