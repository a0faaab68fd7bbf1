/*
 * Gathers the handlers of the separate modules in one registry. Nothing is kept here: each install
 * function receives the same registry and adds its own part to it.
 */
#include "sim/module_list.h"

#include "sim/ambient/ambient_module.h"
#include "sim/central/central_module.h"
#include "sim/effect/effect_module.h"
#include "sim/fog/fog_module.h"
#include "sim/global/effect_test_module.h"
#include "sim/figure/figure_module.h"
#include "sim/global/tests_module.h"
#include "sim/protocol/config_module.h"
#include "sim/protocol/file_module.h"
#include "sim/protocol/system_module.h"
#include "sim/protocol/table_module.h"
#include "sim/rdm/rdm_module.h"
#include "sim/recording/recorder_module.h"
#include "sim/room/air_conditioner_module.h"
#include "sim/scene/scene_module.h"
#include "sim/sound/sound_module.h"

namespace roomsim {

// A module answers through this function only if it is called here, so a new one needs both its
// include above and a call below. The registry is passed by reference and stays the caller's.
void installAllModules(CommandRegistry& registry)
{
    installSystemModule(registry);
    installFileModule(registry);
    installConfigModule(registry);
    installTableModule(registry);
    installSceneModule(registry);
    installEffectModule(registry);
    installAirConditionerModule(registry);
    installCentralModule(registry);
    installTestsModule(registry);
    installRdmModule(registry);
    installAmbientModule(registry);
    installSoundModule(registry);
    installRecorderModule(registry);
    installFogModule(registry);
    installEffectTestModule(registry);
    installFigureModule(registry);
}

}  // namespace roomsim
