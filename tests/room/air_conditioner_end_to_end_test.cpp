// The air-conditioner page against the simulated controller over a pty, through the real link.
#include "vantor/room/dlg_air_conditioner_program.h"
#include "vantor/room/exhaust_fan_picture.h"

#include "pty_controller_rig.h"
#include "sim/room/air_conditioner_module.h"
#include "hex_text.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Generous: the suite runs on a loaded two-core machine.
constexpr int kWaitMs = 20000;

// Gives 0 past the end, because the filters below may run over received units too short to hold
// the byte they ask for.
std::uint8_t at(const QByteArray& bytes, int index)
{
    return index < bytes.size() ? std::uint8_t(bytes[index]) : 0;
}

// Runs the real page against a simulated controller. A test presets the controller's records,
// connects, lets the page read or clicks a control, and then waits: the bytes the controller gets
// and the texts the page shows both arrive later, so a result can't be checked straight after the
// action that causes it.
class AirConditionerAgainstSimulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        roomsim::SimulatorOptions options;
        options.modelCode = 0xB4;
        options.fast = true;
        rig = std::make_unique<PtyControllerRig>(options);
        sim = &rig->simulator();
        QString error;
        ASSERT_TRUE(rig->startSimulator(&error)) << error.toStdString();
        page.reset(static_cast<CDlgAirConditionerProgram*>(makeAirConditionerProgramPage(*rig->context, nullptr)));
        page->show();
    }

    void TearDown() override
    {
        // The page goes first because it was built on the rig's context. sim points into the rig
        // and must not be used after the second reset.
        page.reset();
        rig.reset();
    }

    bool connectToSimulator()
    {
        rig->session().connectTo(sim->terminalPath(), {sim->terminalPath()});
        // Waiting this way keeps the event loop running, so that Qt events are still handled;
        // false means the time ran out.
        return QTest::qWaitFor([&] { return rig->session().isConnected(); }, kWaitMs);
    }

    void preset(const QString& record, const QByteArray& bytes)
    {
        // Replaces the whole record. The page is not told, so a preset shows up there only after a
        // later read.
        sim->withController([&](roomsim::RoomController& c) { c.state().records[record] = bytes; });
    }

    // The air-conditioner writes the controller received since the last call, oldest first.
    std::vector<QByteArray> writes(std::uint8_t sub)
    {
        // Byte 2 marks an air-conditioner frame, byte 4 is 1 for control or 2 for settings, and
        // byte 5 tells a write (1) from a read (0), so the page's own reads are left out.
        std::vector<QByteArray> found;
        for (const auto& unit : sim->received())
            if (at(unit.bytes, 2) == 0x63 && at(unit.bytes, 4) == sub && at(unit.bytes, 5) == 1)
                found.push_back(unit.bytes);
        return found;
    }

    // Looks at the one byte at offset; that the other fields are zero is left to the comparisons
    // of whole frames. False means no such write came in time.
    bool received(std::uint8_t sub, int offset, std::uint8_t value)
    {
        return sim->waitForReceived([&](const roomsim::ReceivedUnit& unit) {
            return at(unit.bytes, 2) == 0x63 && at(unit.bytes, 4) == sub && at(unit.bytes, 5) == 1
                   && at(unit.bytes, offset) == value;
        }, kWaitMs);
    }

    std::unique_ptr<PtyControllerRig> rig;
    roomsim::Simulator* sim = nullptr;
    std::unique_ptr<CDlgAirConditionerProgram> page;
};

// Settings bytes 8..18: fan type, defaults, central mode, panel source, address, default mode,
// speed, set, current, exhaust, 0.
const QByteArray kPreset = QByteArray::fromHex("03011402076b8c1e1450" "00");

TEST_F(AirConditionerAgainstSimulator, PresetShowsAndEditsGoOutOneFieldEach)
{
    // These bytes give fan type 3, central mode 0x14 = 20, address 7, set temperature 0x1E = 30
    // and current temperature 0x14 = 20. The factory settings differ in all five, so the page
    // can't pass by showing those.
    preset(roomsim::air_conditioner::settingsRecord(), kPreset);
    // Live: fan only, speed 2, room 27, set 25, exhaust on.
    preset(roomsim::air_conditioner::liveRecord(), hexText("6C 8B 1B 19 50"));
    ASSERT_TRUE(connectToSimulator());
    page->onShownByRibbon();

    // One status frame carries all the live fields, so once the temperature is there the other
    // live checks can follow at once. The settings come in a frame of their own and need a second
    // wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->roomTemperatureText()->text() == QStringLiteral("当前温度: 27"); }, kWaitMs));
    EXPECT_TRUE(page->exhaustPicture()->isRunning());
    EXPECT_TRUE(page->modeRadio(2)->isChecked());
    EXPECT_TRUE(page->fanSpeedRadio(1)->isChecked());
    EXPECT_EQ(page->setTemperatureCombo()->currentText(), QStringLiteral("25"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->fanTypeCombo()->currentText() == QStringLiteral("双水管"); }, kWaitMs));
    EXPECT_TRUE(page->defaultsOnRadio()->isChecked());
    EXPECT_EQ(page->centralModeCombo()->currentText(), QStringLiteral("20(大金红外-BRC4C158)"));
    EXPECT_TRUE(page->unitSensorRadio()->isChecked());
    EXPECT_EQ(page->addressCombo()->currentText(), QStringLiteral("7"));
    EXPECT_EQ(page->defaultModeCombo()->currentText(), QStringLiteral("制热"));
    EXPECT_EQ(page->defaultFanSpeedCombo()->currentText(), QStringLiteral("3档"));
    EXPECT_EQ(page->defaultSetTemperatureCombo()->currentText(), QStringLiteral("30"));
    EXPECT_EQ(page->defaultCurrentTemperatureCombo()->currentText(), QStringLiteral("20"));
    EXPECT_EQ(page->defaultExhaustCombo()->currentText(), QStringLiteral("开"));
    // Filling the controls from a report must not count as the user editing them.
    EXPECT_TRUE(writes(1).empty() && writes(2).empty()) << "what was shown went nowhere";

    QTest::mouseClick(page->modeRadio(1), Qt::LeftButton);  // "制热"
    // Emits the signal directly, as if the user had picked the item; list index 23 stands for
    // value 24.
    page->centralModeCombo()->activated(23);                // "24(海信485-集控盒B541)"
    QTest::mouseClick(page->exhaustButton(), Qt::LeftButton);
    ASSERT_TRUE(received(1, 8, 0x6B));
    ASSERT_TRUE(received(2, 10, 24));
    ASSERT_TRUE(received(1, 12, 0x51)) << "the exhaust was reported on, so the button switches it off";

    const std::vector<QByteArray> control = writes(1);
    ASSERT_EQ(control.size(), 2u);
    EXPECT_EQ(control[0], hexText("FA 14 63 B4 01 01 01 00 6B 00 00 00 00 00 00 00 00 00 00 93"));
    const std::vector<QByteArray> settings = writes(2);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0], hexText("FA 14 63 B4 02 01 FF 02 00 00 18 00 00 00 00 00 00 00 00 41"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->exhaustPicture()->isRunning(); }, kWaitMs))
        << "the controller's status after the switch stops the picture";
}

TEST_F(AirConditionerAgainstSimulator, ReadButtonBringsBackWhatTheControllerHolds)
{
    ASSERT_TRUE(connectToSimulator());
    page->onShownByRibbon();
    // Both waits are for the first read, which brings the factory values, 26 degrees and exhaust
    // off. If the records changed before it was over, that read could deliver the new values and
    // the button would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->roomTemperatureText()->text() == QStringLiteral("当前温度: 26"); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->defaultExhaustCombo()->currentText() == QStringLiteral("关"); }, kWaitMs));

    // Someone else changes the controller (a wall panel, another PC).
    preset(roomsim::air_conditioner::settingsRecord(), kPreset);
    preset(roomsim::air_conditioner::liveRecord(), hexText("6C 8D 1C 24 51"));
    QTest::mouseClick(page->readButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->defaultExhaustCombo()->currentText() == QStringLiteral("开"); }, kWaitMs));
    EXPECT_EQ(page->centralModeCombo()->currentText(), QStringLiteral("20(大金红外-BRC4C158)"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->roomTemperatureText()->text() == QStringLiteral("当前温度: 28"); }, kWaitMs));
    EXPECT_TRUE(page->modeRadio(2)->isChecked());
    EXPECT_TRUE(page->fanSpeedRadio(3)->isChecked());
    EXPECT_EQ(page->setTemperatureCombo()->currentText(), QStringLiteral("36"));
    EXPECT_TRUE(writes(1).empty() && writes(2).empty());
}

TEST_F(AirConditionerAgainstSimulator, UnsolicitedStatusShowsTheRoomTemperature)
{
    // onShownByRibbon is not called here, and the simulator starts with a room temperature of 26,
    // so the 27 awaited below has to come from the status sent unasked.
    ASSERT_TRUE(connectToSimulator());
    roomsim::system_frames::AirConditionerStatus status;
    status.unit = 1;
    status.mode = 0x6A;
    status.fanSpeed = 0x8C;
    status.roomTemperature = 27;
    status.setTemperature = 23;
    status.exhaustFan = 0x50;
    sim->sendAirConditionerStatus(status);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->roomTemperatureText()->text() == QStringLiteral("当前温度: 27"); }, kWaitMs));
    EXPECT_TRUE(page->exhaustPicture()->isRunning());
    EXPECT_TRUE(page->fanSpeedRadio(2)->isChecked());
    EXPECT_EQ(page->setTemperatureCombo()->currentText(), QStringLiteral("23"));
}

}  // namespace
