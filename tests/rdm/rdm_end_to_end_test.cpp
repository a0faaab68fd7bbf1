// The RDM page under "灯库配置" against roomsim's RDM line: on a pseudo-terminal through the real
// serial link, and in-process on the fake clock where the search runs into its time limit.
#include "vantor/patch/dlg_lamp_configuration.h"
#include "vantor/patch/dlg_light_library_setting.h"
#include "vantor/patch/edit_grid.h"
#include "vantor/rdm/dlg_rdm_configuration.h"
#include "vantor/rdm/dlg_rdm_mgt.h"

#include "controller_rig.h"
#include "controls/my_color_button.h"
#include "pty_controller_rig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Upper bound of real time for one wait, not a delay: a wait ends as soon as its condition holds,
// so a generous value costs time in a failing run only.
constexpr int kWaitMs = 30000;
// 50 lamp reads, each answered 300 ms late by the late controller.
constexpr int kLampReadsMs = 90000;
using Child = PatchChild;

// The six UID bytes differ in the last one alone. The first six characters of model are a prefix
// that the page drops, so "RSIM01Spot 250" is listed as "Spot 250".
roomsim::RdmFixture fixture(std::uint8_t last, const char* model, int footprint, int address)
{
    roomsim::RdmFixture f;
    f.uid = {0x01, 0xA2, 0x00, 0x00, 0x3C, last};
    f.modelText = model;
    f.footprint = footprint;
    f.startAddress = address;
    return f;
}

roomsim::RdmLine threeFixtures()
{
    roomsim::RdmLine line;
    // 0x0200 is 512 channels, a footprint with a zero low byte, so a reader that swapped or lost
    // the high byte would show something other than 512.
    line.fixtures = {fixture(0x0F, "RSIM01Spot 250", 0x0200, 1), fixture(0x10, "RSIM02Wash", 16, 20),
                     fixture(0x11, "RSIM03Beam", 8, 40)};
    return line;
}

// Runs the page against a simulator in real time. A test calls start(), then enterRdm(), then
// searchToTheEnd(); each step waits for its effect, because the next one builds on it. Rows and
// simulated fixtures count from 0, while the model's record and lamp numbers count from 1.
class RdmAgainstSimulator : public ::testing::Test {
protected:
    void start(const roomsim::RdmLine& line)
    {
        roomsim::SimulatorOptions options;
        options.fast = true;
        options.rdmLine = line;
        rig = std::make_unique<PtyControllerRig>(options);
        sim = &rig->simulator();
        QString error;
        ASSERT_TRUE(rig->startSimulator(&error)) << error.toStdString();
        // The factory hands back the base type; release() moves the one ownership into host under
        // the concrete type, whose buttons and child pages the tests need. The static_cast relies
        // on the factory building exactly that type.
        std::unique_ptr<CDlgBase> base(makeLightLibrarySettingPage(*rig->context, nullptr));
        host.reset(static_cast<CDlgLightLibrarySetting*>(base.release()));
        host->resize(1000, 620);
        host->show();
        rig->connect(false);
        ASSERT_TRUE(PtyControllerRig::waitFor([&] { return rig->connected(); }, kWaitMs));
        // The page is looked up among the host's children and not owned here. qobject_cast gives
        // null if the child is of another class, and the assertion below reports that.
        page = qobject_cast<CDlgRdmMgt*>(host->child(Child::Rdm));
        ASSERT_NE(page, nullptr);
    }
    // Waits for the session's flag and not just for the click, since the searches that follow need
    // the mode to be on.
    void enterRdm()
    {
        host->rdmButton()->click();
        ASSERT_TRUE(PtyControllerRig::waitFor([&] { return rig->session().rdmMode(); }, kWaitMs));
    }
    void searchToTheEnd()
    {
        // Counted before the click so that an older result can't end the wait: with one result
        // already there, the wait ends when a second arrives. It ends on failure too, so a test
        // that cares has to check the result text itself.
        const qsizetype before = rig->results.size();
        page->searchButton()->click();
        ASSERT_TRUE(PtyControllerRig::waitFor([&] { return rig->results.size() > before; }, kWaitMs));
    }
    const roomsim::RdmFixture& simulated(int n)
    {
        const roomsim::RdmFixture* f = nullptr;
        sim->withController([&](roomsim::RoomController& c) { f = &c.state().rdmLine.fixtures[std::size_t(n)]; });
        return *f;
    }
    // Waits until the simulated fixture shows what the dialog wrote.
    bool fixtureBecomes(int n, const std::function<bool(const roomsim::RdmFixture&)>& test)
    {
        // The test runs inside withController on every poll, and just its bool is carried out. On
        // timeout the function returns false, so the caller's EXPECT_TRUE is what reports it.
        return PtyControllerRig::waitFor(
            [&] {
                bool done = false;
                sim->withController([&](roomsim::RoomController& c) {
                    done = test(c.state().rdmLine.fixtures[std::size_t(n)]);
                });
                return done;
            },
            kWaitMs);
    }
    // Dereferences the table item, so rows beyond the last device need items as well. The tests
    // rely on this when they expect an empty text in the row after the last one found.
    QString cell(int row, int column) const { return page->grid()->item(row, column)->text(); }

    void TearDown() override
    {
        // The pages were built on rig's context, so they have to go while rig still exists.
        host.reset();
        rig.reset();
    }

    std::unique_ptr<PtyControllerRig> rig;
    // Belongs to rig; set by start() and not to be used after TearDown.
    roomsim::Simulator* sim = nullptr;
    std::unique_ptr<CDlgLightLibrarySetting> host;
    CDlgRdmMgt* page = nullptr;
};

TEST_F(RdmAgainstSimulator, EnterSearchThreeFixturesAndLeave)
{
    // Three devices fill rows 0 to 2, so row 3 is the first that must stay empty. The sibling
    // pages and the refresh button are checked twice: locked while the mode is on, free again once
    // the session has left it.
    start(threeFixtures());
    enterRdm();
    for (Child other : {Child::LibraryManager, Child::LampConfiguration, Child::LampGroups})
        EXPECT_FALSE(host->childButton(other)->isEnabled());
    EXPECT_FALSE(host->refreshButton()->isEnabled());

    searchToTheEnd();
    EXPECT_EQ(rig->lastResultText(), QStringLiteral("加载完成"));
    EXPECT_EQ(cell(0, CDlgRdmMgt::ColUid), QStringLiteral("01-a2-00-00-3c-0f"));
    EXPECT_EQ(cell(2, CDlgRdmMgt::ColUid), QStringLiteral("01-a2-00-00-3c-11"));
    EXPECT_EQ(cell(0, CDlgRdmMgt::ColModel), QStringLiteral("Spot 250"));
    EXPECT_EQ(cell(0, CDlgRdmMgt::ColFootprint), QStringLiteral("512"));
    EXPECT_EQ(cell(1, CDlgRdmMgt::ColStartAddress), QStringLiteral("20"));
    EXPECT_EQ(cell(3, CDlgRdmMgt::ColUid), QString());

    page->leaveButton()->click();
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return !rig->session().rdmMode(); }, kWaitMs));
    for (Child other : {Child::LibraryManager, Child::LampConfiguration, Child::LampGroups})
        EXPECT_TRUE(host->childButton(other)->isEnabled());
    EXPECT_TRUE(host->refreshButton()->isEnabled());
}

TEST_F(RdmAgainstSimulator, NoFixturesIsASuccessWithAnEmptyList)
{
    start({});
    enterRdm();
    searchToTheEnd();
    // An empty first row would look the same after a failed search, so the result text is what
    // proves success here.
    EXPECT_EQ(rig->lastResultText(), QStringLiteral("加载完成"));
    EXPECT_TRUE(rig->model().rdmDevices().empty());
    EXPECT_EQ(cell(0, CDlgRdmMgt::ColUid), QString());
}

TEST_F(RdmAgainstSimulator, ADuplicateUidIsListedOnce)
{
    roomsim::RdmLine line = threeFixtures();
    // The third device takes the UID of the first. The list then holds Spot in row 0 and Wash in
    // row 1, and row 2 stays empty instead of showing Spot twice.
    line.fixtures[2].uid = line.fixtures[0].uid;
    start(line);
    enterRdm();
    searchToTheEnd();
    EXPECT_EQ(rig->lastResultText(), QStringLiteral("加载完成"));
    ASSERT_EQ(rig->model().rdmDevices().size(), 2u);
    EXPECT_EQ(cell(1, CDlgRdmMgt::ColModel), QStringLiteral("Wash"));
    EXPECT_EQ(cell(2, CDlgRdmMgt::ColUid), QString());
}

TEST_F(RdmAgainstSimulator, AddressWrittenIsReadBackAndTakenOverAsALamp)
{
    start(threeFixtures());
    // The lamps as the reads after connecting bring them: lamp writes wait for them.
    rig->services->reads().startLampsOnly();
    ASSERT_TRUE(rig->waitForResult(kLampReadsMs));
    enterRdm();
    searchToTheEnd();
    // Row 1 is the Wash, simulated fixture 1, with 16 channels at address 20.
    page->cellClicked(1, CDlgRdmMgt::ColAdvanced);
    CDlgRdmConfiguration* dialog = page->configuration();
    ASSERT_TRUE(dialog->isVisible());
    // "16" is the footprint, so this waits until the device information has arrived before
    // anything is edited.
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return dialog->informationText(4) == QStringLiteral("16"); }, kWaitMs));
    // Nothing in the test asks for this directly: opening the dialog is what switches the fixture
    // on.
    EXPECT_TRUE(fixtureBecomes(1, [](const roomsim::RdmFixture& f) { return f.on; }));
    dialog->editButton()->click();
    dialog->startAddressBox()->setText(QStringLiteral("100"));
    // The same button is used before and after typing; this second click sends the address. The
    // page's row then changes from 20 to 100 without a new search.
    dialog->editButton()->click();
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return cell(1, CDlgRdmMgt::ColStartAddress) == QStringLiteral("100"); },
                                          kWaitMs));
    EXPECT_EQ(simulated(1).startAddress, 100);
    dialog->refreshButton()->click();
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return dialog->startAddressBox()->text() == QStringLiteral("100"); },
                                          kWaitMs));
    dialog->reject();

    // The lamp page is locked in RDM mode, so the mode has to be left before its button can be
    // clicked.
    page->leaveButton()->click();
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return !rig->session().rdmMode(); }, kWaitMs));
    host->childButton(Child::LampConfiguration)->click();
    CDlgLampConfiguration* lamps = host->lampConfiguration();
    lamps->grid()->setOn(0, CDlgLampConfiguration::ColEnabled, true);  // lamp 1 is patched already
    lamps->addRdmButton()->click();
    // The 512-channel fixture does not fit a lamp; the others follow lamp 1, the second at 100.
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return rig->model().lamp(2) && rig->model().lamp(2)->dmxStart == 100; },
                                          kWaitMs));
    // Grid row 1 is lamp 2. Address 100 shows that the lamp takes the written value from the
    // device list and not the 20 found by the search; 16 is the Wash's footprint.
    EXPECT_EQ(lamps->grid()->text(1, CDlgLampConfiguration::ColDmxStart), QStringLiteral("100"));
    EXPECT_EQ(lamps->grid()->text(1, CDlgLampConfiguration::ColChannels), QStringLiteral("16"));
}

TEST_F(RdmAgainstSimulator, ChannelModeMotorAndOrientationReachTheFixture)
{
    start(threeFixtures());
    enterRdm();
    searchToTheEnd();
    page->cellClicked(0, CDlgRdmMgt::ColAdvanced);
    CDlgRdmConfiguration* dialog = page->configuration();
    dialog->expandButton()->click();
    // Waits until the controls show the fixture's own settings, so that the choices below start
    // from a known state.
    ASSERT_TRUE(PtyControllerRig::waitFor(
        [&] {
            return dialog->channelModeCombo()->isEnabled() && dialog->panRangeCombo()->currentIndex() == 0
                   && dialog->orientationCombo()->currentIndex() == 0;
        },
        kWaitMs));
    // Combo positions count from 0 and the fixture's values from 1: index 6 is personality 7, and
    // orientation index 1 is value 2.
    dialog->channelModeCombo()->setCurrentIndex(6);
    dialog->tiltRangeCombo()->setCurrentIndex(2);
    dialog->panDirectionCombo()->setCurrentIndex(1);
    dialog->orientationCombo()->setCurrentIndex(1);
    // Two combos share the motor byte: reversed pan is bit 0 and tilt range 2 sits in bits 4 and
    // 5, so 0x01 + (2 << 4) = 0x21. Polling on the three values together allows the writes to
    // arrive one after the other.
    EXPECT_TRUE(fixtureBecomes(0, [](const roomsim::RdmFixture& f) {
        return f.personality == 7 && f.motor == 0x21 && f.orientation == 2;
    }));
    // Read back into a dialog opened afresh.
    dialog->reject();
    page->cellClicked(0, CDlgRdmMgt::ColAdvanced);
    EXPECT_TRUE(PtyControllerRig::waitFor(
        [&] {
            return dialog->channelModeCombo()->currentText() == QStringLiteral("7")
                   && dialog->tiltRangeCombo()->currentText() == QStringLiteral("90°")
                   && dialog->panDirectionCombo()->currentText() == QStringLiteral("反转")
                   && dialog->orientationCombo()->currentText() == QStringLiteral("反向显示");
        },
        kWaitMs));
}

TEST_F(RdmAgainstSimulator, AControllerGoneSilentInRdmModeLeavesTheWayOut)
{
    start(threeFixtures());
    enterRdm();
    // Silenced after the mode was entered, so the request to leave gets no answer.
    sim->setSilent(true);
    page->leaveButton()->click();
    // The condition is never true, so this is a plain 300 ms wait in which an answer would have
    // time to arrive; its result says nothing and is dropped.
    PtyControllerRig::waitFor([] { return false; }, 300);
    // The mode follows the controller's answer, not the click, so it is still on. Disconnecting is
    // the way to end it without an answer, and that unlocks the sibling pages.
    EXPECT_TRUE(rig->session().rdmMode());
    rig->session().disconnectFromController();
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return !rig->session().rdmMode(); }, kWaitMs));
    for (Child other : {Child::LibraryManager, Child::LampConfiguration, Child::LampGroups})
        EXPECT_TRUE(host->childButton(other)->isEnabled());
}

// In-process on the fake clock: a fixture that stops answering is asked again every 2 s and the
// search gives up after 15 s, keeping the fixture found before it.
TEST(RdmSearchOnTheFakeClock, AFixtureThatDropsOutFailsTheSearchKeepingRowOne)
{
    ControllerRig rig;
    roomsim::RdmLine line = threeFixtures();
    // The device is still on the line but gives no answer, so the search gets through index 1 and
    // stalls on the UID of index 2.
    line.fixtures[1].silent = true;
    rig.state().rdmLine = line;
    std::unique_ptr<CDlgBase> base(makeLightLibrarySettingPage(rig.context, nullptr));
    auto* host = static_cast<CDlgLightLibrarySetting*>(base.get());
    host->rdmButton()->click();
    ASSERT_TRUE(rig.runUntil([&] { return rig.session().rdmMode(); }, 5000));
    auto* page = qobject_cast<CDlgRdmMgt*>(host->child(Child::Rdm));
    ASSERT_NE(page, nullptr);
    const qint64 began = rig.scheduler.nowMs();
    page->searchButton()->click();
    // Checked straight after the click, with no runUntil between: here click() comes back when the
    // search is over, and the fake clock has moved on meanwhile.
    ASSERT_EQ(rig.prompts.results, QStringList{QStringLiteral("加载失败")});
    const qint64 took = rig.scheduler.nowMs() - began;
    // The time limit runs for the step that is stuck. The measured time also covers the steps
    // before it, hence a range and not exactly 15000.
    EXPECT_GE(took, 15000);
    EXPECT_LT(took, 20000);
    int uidAsks = 0;
    // Counts the UID requests for index 2: command 0xCC, parameter code 0 in byte 4, and the first
    // target byte holding index - 1 = 1. The size test guards the read of byte 6, and the cast is
    // needed because a signed char would never equal 0xCC.
    for (const QByteArray& frame : rig.sent())
        uidAsks += frame.size() > 6 && std::uint8_t(frame[2]) == 0xCC && frame[4] == 0 && frame[6] == 1;
    // Asked at 0, 2, 4 and so on up to 14 s, which makes eight; the next would fall at 16 s, after
    // the limit.
    EXPECT_EQ(uidAsks, 8);  // the first ask and seven resends
    EXPECT_EQ(page->grid()->item(0, CDlgRdmMgt::ColModel)->text(), QStringLiteral("Spot 250"));
    EXPECT_EQ(page->grid()->item(1, CDlgRdmMgt::ColUid)->text(), QString());
}

}  // namespace
