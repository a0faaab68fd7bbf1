/*
 * Supplies the fixed table of patch child pages, each with a factory and, for some, a hook for
 * when the page comes to the front. Building the table creates no page; that happens when a caller
 * runs a factory.
 */
#include "vantor/patch/patch_child_pages.h"

#include "vantor/patch/dlg_lamp_configuration.h"
#include "vantor/patch/dlg_lamp_group.h"
#include "vantor/patch/dlg_light_library_mgt.h"
#include "vantor/patch/patch_texts.h"
#include "vantor/rdm/dlg_rdm_mgt.h"

std::vector<PatchChildPage> patchChildPages()
{
    // Fields are filled by position, in the order PatchChildPage declares them. The hooks cast
    // without a check, so each must be given only the page made by its own entry.
    return {
        {PatchChild::LibraryManager, QStringLiteral("灯库管理"),
         [](PageContext& context, QWidget* parent) -> CDlgBase* { return new CDlgLightLibraryMgt(context, parent); },
         {}, false, {}},
        {PatchChild::LampConfiguration, QStringLiteral("灯具配置"),
         [](PageContext& context, QWidget* parent) -> CDlgBase* { return new CDlgLampConfiguration(context, parent); },
         {}, false, {}},
        {PatchChild::LampGroups, QStringLiteral("灯具分组"),
         [](PageContext& context, QWidget* parent) -> CDlgBase* { return new CDlgLampGroup(context, parent); }, {},
         false, [](CDlgBase& child) { static_cast<CDlgLampGroup&>(child).rebuildLists(); }},
        {PatchChild::Rdm, QStringLiteral("RDM管理"), &makeRdmPage, {}, true,
         [](CDlgBase& child) { static_cast<CDlgRdmMgt&>(child).enterRdm(); }},
    };
}
