// The ambient-light sub-page against the simulated controller over a pty, through the real link.
#include "vantor/ambient/dlg_sound_control_ambient_light.h"

#include "pty_controller_rig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Upper limit in milliseconds for each wait on the simulator.
constexpr int kWaitMs = 20000;

// Each test gets its own simulator as model 0xB8, which drives lamps 9 to 12, and starts with the
// page open on program 9, cheering, the kind of program that has loops.
class AmbientAgainstSimulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        roomsim::SimulatorOptions options;
        options.modelCode = 0xB8;
        options.fast = true;
        rig = std::make_unique<PtyControllerRig>(options);
        QString error;
        ASSERT_TRUE(rig->startSimulator(&error)) << error.toStdString();
        rig->connect(false);
        ASSERT_TRUE(PtyControllerRig::waitFor([&] { return rig->connected(); }, kWaitMs));
        openPage(9);
    }
    // Builds a new page each time, so a second call shows what the controller returns and not what
    // the old page remembered. It waits for the first step to arrive because edits made earlier
    // would be held back.
    void openPage(int program)
    {
        page.reset(makeSoundAmbientLightPage(*rig->context, nullptr));
        page->show();
        page->setProgram(program);
        ASSERT_TRUE(PtyControllerRig::waitFor([&] { return page->editor().arrived(); }, kWaitMs));
    }
    QByteArray simRecord(const QString& name)
    {
        QByteArray record;
        // The record is copied inside the callback, so the simulator's state is not used after
        // withController returns.
        rig->simulator().withController([&](roomsim::RoomController& c) { record = c.state().record(name); });
        return record;
    }

    // The page is built on the rig's context, so the rig is declared first and outlives it.
    std::unique_ptr<PtyControllerRig> rig;
    std::unique_ptr<CDlgSoundControlAmbientLight> page;
};

// Edits step 3 through the widgets, compares the bytes in the simulator, then reopens the page to
// check that they come back.
TEST_F(AmbientAgainstSimulator, EditsOfAStepReachTheControllerAndReadBack)
{
    // A program nobody has written yet has four steps.
    EXPECT_EQ(page->totalList()->currentText(), QStringLiteral("4"));
    // The list counts from 0, so index 2 is step 3.
    page->stepList()->setCurrentIndex(2);
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return page->editor().arrived(); }, kWaitMs));

    // 80 is 0x50 in the last circuit byte, hold on lamp 10 is 0xAC and 1500 ms is 0x05DC. Index 5
    // of the total list is six steps, so step 3 stays chosen.
    page->lampLevel(12)->setCurrentIndex(page->lampLevel(12)->findText(QStringLiteral("80")));
    page->lampMode(10)->setCurrentIndex(1);
    page->runTimeBox()->setText(QStringLiteral("1500"));
    QTest::keyClick(page->runTimeBox(), Qt::Key_Return);
    page->totalList()->setCurrentIndex(5);
    // Bytes 11 to 22 of step 3 of cheering: mode, time, total (the program's), loops, circuits.
    const QByteArray expected = QByteArray::fromHex("0005dc000000010000ac0050");
    ASSERT_TRUE(PtyControllerRig::waitFor(
        [&] { return simRecord(QStringLiteral("ambient-step/9/3")) == expected; }, kWaitMs))
        << simRecord(QStringLiteral("ambient-step/9/3")).toHex().toStdString();
    // The total is kept once for each program, apart from the step records, whose own byte for it
    // stays 0.
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return simRecord(QStringLiteral("ambient-total/9")) == "\x06"; }, kWaitMs));

    openPage(9);
    page->stepList()->setCurrentIndex(2);
    // Waiting for the step number as well keeps the arrival of step 1 from passing as that of step
    // 3.
    ASSERT_TRUE(PtyControllerRig::waitFor(
        [&] { return page->editor().arrived() && page->editor().chosenStep() == 3; }, kWaitMs));
    EXPECT_EQ(page->stepList()->count(), 6);
    EXPECT_EQ(page->lampSlider(12)->value(), 80);
    EXPECT_EQ(page->lampMode(10)->currentText(), QStringLiteral("保持"));
    EXPECT_EQ(page->runTimeSlider()->value(), 1500);
}

// The record holds program and step, so index 1 on program 9 gives 09 02.
TEST_F(AmbientAgainstSimulator, TestRunsTheChosenStep)
{
    page->stepList()->setCurrentIndex(1);
    page->testButton()->click();
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return simRecord(QStringLiteral("ambient-test")) == QByteArray("\x09\x02", 2); },
                                          kWaitMs));
}

}  // namespace
