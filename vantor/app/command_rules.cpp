#include "vantor/app/command_rules.h"

#include "vantor/app/command_ids.h"

namespace command_rules {

bool isPageCommand(int commandId)
{
    using namespace command_id;
    switch (commandId) {
    case kLightScene:
    case kSoundControl:
    case kAirConditionerProgram:
    case kCentralControlProgram:
    case kGlobalSetting:
    case kEffectLightProgram:
    case kLightLibrarySetting:
    case kBackupRestore:
        return true;
    default:
        return false;
    }
}

CommandState stateOf(int commandId, const ViewState& view)
{
    using namespace command_id;
    if (commandId == kLightLibrarySetting)
        return {true, view.visiblePageCommand == commandId};
    if (isPageCommand(commandId))
        return {!view.busy, view.visiblePageCommand == commandId};
    switch (commandId) {
    case kPortCombo:
    case kDeviceModel:
    case kAbout:
        return {true, false};
    case kConnect:
        return {!view.busy, view.connected};
    case kDisconnect:
        // The way out of a controller stuck in RDM mode (or gone silent in it).
        return {true, !view.connected};
    case kRestartDevices:
        return {!view.busy, false};
    case kSimulationMode:
        // A real controller is left with "断  开" first.
        return {view.simulationOffered && !view.busy && !view.connected, view.simulating};
    case kIpAddressCombo:
    case kNetworkSetting:
        return {true, false};
    case kVenueRollout:
        // Its rooms have links of their own; the main window's connection is not touched.
        return {true, false};
    default:
        // No handler anywhere (the two unnamed buttons): shown disabled.
        return {false, false};
    }
}

}  // namespace command_rules
