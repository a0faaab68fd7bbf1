/*
 * Checks the rules that decide, from a snapshot of the view, whether a ribbon command is enabled
 * and whether it is checked. A table of cases feeds one parameterised test, which hands the
 * command and the snapshot to stateOf and compares the pair it gets back. A second test walks the
 * list of pages in RDM mode, so a page without an RDM case of its own is covered too. No window or
 * controller is created here.
 */
#include "vantor/app/command_ids.h"
#include "vantor/app/command_rules.h"

#include <gtest/gtest.h>

using command_rules::CommandState;
using command_rules::ViewState;
using namespace command_id;

namespace {
// Kept by hand: the loop over it cannot notice a page that is absent here.
constexpr int kAllPages[] = {kLightScene,           kLightLibrarySetting,   kEffectLightProgram, kSoundControl,
                             kAirConditionerProgram, kCentralControlProgram, kGlobalSetting,      kBackupRestore};
}

struct RuleCase {
    // Printed only when the comparison fails; the test name that gtest builds ends in the index of
    // the case instead.
    const char* name;
    int command;
    ViewState view;
    CommandState expected;
};

class CommandRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(CommandRules, EnableAndCheck)
{
    const RuleCase& c = GetParam();
    EXPECT_EQ(command_rules::stateOf(c.command, c.view), c.expected) << c.name;
}

// The values are, in order, RDM mode, connected and visible page. The simulation cases add two
// more, simulator linked in and simulating; left out, as here, they count as no, so
// kSimulationMode gives {false, false}.
constexpr ViewState kIdle{false, false, kLightScene};
constexpr ViewState kConnected{false, true, kGlobalSetting};
// Connected as well as in RDM mode, so connect is expected disabled yet still checked: {false,
// true}.
constexpr ViewState kRdm{true, true, kLightLibrarySetting};

INSTANTIATE_TEST_SUITE_P(Cases, CommandRules, ::testing::Values(
    RuleCase{"visible page is checked", kLightScene, kIdle, {true, true}},
    RuleCase{"hidden page unchecked", kGlobalSetting, kIdle, {true, false}},
    RuleCase{"visible page while connected", kGlobalSetting, kConnected, {true, true}},
    RuleCase{"connect checked while connected", kConnect, kConnected, {true, true}},
    RuleCase{"connect unchecked when not", kConnect, kIdle, {true, false}},
    RuleCase{"disconnect checked while not connected", kDisconnect, kIdle, {true, true}},
    RuleCase{"disconnect unchecked while connected", kDisconnect, kConnected, {true, false}},
    RuleCase{"restart", kRestartDevices, kIdle, {true, false}},
    RuleCase{"port combo", kPortCombo, kIdle, {true, false}},
    RuleCase{"about", kAbout, kIdle, {true, false}},
    // RDM mode: only the library page, the port box and the about box stay usable.
    RuleCase{"rdm library page", kLightLibrarySetting, kRdm, {true, true}},
    RuleCase{"rdm scene page", kLightScene, kRdm, {false, false}},
    RuleCase{"rdm backup page", kBackupRestore, kRdm, {false, false}},
    RuleCase{"rdm connect keeps its check", kConnect, kRdm, {false, true}},
    RuleCase{"rdm disconnect stays usable", kDisconnect, kRdm, {true, false}},
    RuleCase{"rdm restart", kRestartDevices, kRdm, {false, false}},
    RuleCase{"rdm port combo", kPortCombo, kRdm, {true, false}},
    RuleCase{"rdm about", kAbout, kRdm, {true, false}},
    // With the simulated controller linked in: usable while no controller is connected.
    RuleCase{"simulation mode not linked in", kSimulationMode, kIdle, {false, false}},
    RuleCase{"simulation offered", kSimulationMode, ViewState{false, false, kLightScene, true, false}, {true, false}},
    RuleCase{"simulating", kSimulationMode, ViewState{false, true, kLightScene, true, true}, {false, true}},
    RuleCase{"real controller connected", kSimulationMode, ViewState{false, true, kLightScene, true, false}, {false, false}},
    RuleCase{"simulation in rdm mode", kSimulationMode, ViewState{true, false, kLightScene, true, false}, {false, false}},
    // The network items have commands of their own.
    RuleCase{"ip address", kIpAddressCombo, kIdle, {true, false}},
    RuleCase{"network setting", kNetworkSetting, kIdle, {true, false}},
    RuleCase{"venue roll-out in rdm mode", kVenueRollout, kRdm, {true, false}},
    RuleCase{"unnamed 1", kUnnamedButton1, kIdle, {false, false}},
    RuleCase{"unnamed 2", kUnnamedButton2, kRdm, {false, false}},
    RuleCase{"unknown", 12345, kIdle, {false, false}}));

TEST(CommandRules, InRdmModeEveryPageButTheLibraryIsDisabled)
{
    for (int page : kAllPages) {
        const bool enabled = command_rules::stateOf(page, kRdm).enabled;
        // Checks both directions: the library page must be enabled and the others disabled. The
        // page number tells which round failed.
        EXPECT_EQ(enabled, page == kLightLibrarySetting) << page;
        EXPECT_TRUE(command_rules::isPageCommand(page));
    }
    // A command that is no page, so a rule that simply answers yes would fail.
    EXPECT_FALSE(command_rules::isPageCommand(kConnect));
}
