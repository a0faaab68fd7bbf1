// "雾机控制" against the simulated controller over a pty, through the real link and dialog.
#include "vantor/fog/dlg_fog_machine_control.h"
#include "vantor/fog/dlg_page_fog_machine_control.h"
#include "vantor/fog/fog_machine.h"
#include "vantor/link/link_status.h"

#include "pty_controller_rig.h"

#include "controls/my_color_button.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kWaitMs = 20000;
constexpr int kMode = 3;

// QComboBox emits activated for a user's choice and not for setCurrentIndex(), so the signal is
// sent by hand to act as a user would.
void choose(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void type(QLineEdit* edit, int value)
{
    // setText() alone commits nothing; the Return key does.
    edit->setText(QString::number(value));
    QTest::keyClick(edit, Qt::Key_Return);
}

// Duration (low, high) and ten values, as the simulated controller keeps a step.
QByteArray stepRecord(int durationMs, int first)
{
    // Twelve bytes in all. A duration of 300 starts the record with 2C 01, and channel i is byte 2
    // + i.
    QByteArray record;
    record.append(char(durationMs & 0xFF)).append(char(durationMs >> 8));
    for (int i = 0; i < 10; ++i)
        record.append(char(first + i));
    return record;
}

class FogAgainstSimulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        roomsim::SimulatorOptions options;
        options.modelCode = 0xB3;
        options.fast = true;
        rig = std::make_unique<PtyControllerRig>(options);
        QString error;
        ASSERT_TRUE(rig->startSimulator(&error)) << error.toStdString();
        rig->connect(false);
        // The machine and dialog are built once the link is up. If this fails, the fatal failure
        // in SetUp() keeps the test body from running.
        ASSERT_TRUE(PtyControllerRig::waitFor([&] { return rig->connected(); }, kWaitMs));
        PageContext& c = *rig->context;
        // The model code is asked of the link at each call, not fixed when the machine is built.
        machine = std::make_unique<FogMachine>(c.sender, c.scheduler, [&link = c.link] { return link.modelCode(); });
        // From here the dispatcher delivers the controller's answers; these tests do not call the
        // receive methods themselves.
        machine->attach(c.dispatcher);
        dialog = std::make_unique<CDlgFogMachineControl>(*machine);
        dialog->setConnected(true);
    }
    // Goes backwards through the construction: the dialog was built on the machine, and the
    // machine on the rig's context.
    void TearDown() override
    {
        dialog.reset();
        machine.reset();
        rig.reset();
    }
    void open()
    {
        dialog->setMode(kMode);
        dialog->show();
        dialog->prepare();
        ASSERT_TRUE(PtyControllerRig::waitFor([&] { return machine->settings() && machine->step(1); }, kWaitMs));
    }
    // Waits until the step on show of `phase` is `step` as the controller holds it.
    bool stepArrived(int phase, int step)
    {
        // Both conditions are needed: the page's current step changes as soon as it is chosen,
        // while step() stays null until the answer has come.
        return PtyControllerRig::waitFor(
            [&] { return machine->page(phase).current == step && machine->step(phase) != nullptr; }, kWaitMs);
    }
    QByteArray simRecord(const QString& name)
    {
        QByteArray record;
        rig->simulator().withController([&](roomsim::RoomController& c) { record = c.state().record(name); });
        return record;
    }
    // Used before open(), because the machine learns of a record by reading it and is not told of
    // this change.
    void setSimRecord(const QString& name, const QByteArray& bytes)
    {
        rig->simulator().withController([&](roomsim::RoomController& c) { c.state().records[name] = bytes; });
    }
    static QString stepName(int phase, int step)
    {
        return QStringLiteral("fog-step/%1/%2/%3").arg(kMode).arg(phase).arg(step);
    }

    std::unique_ptr<PtyControllerRig> rig;
    std::unique_ptr<FogMachine> machine;
    std::unique_ptr<CDlgFogMachineControl> dialog;
};

TEST_F(FogAgainstSimulator, SettingsPhasesAndStepsAreWrittenAndReadBack)
{
    open();
    // The controller's factory settings: off, address 1, four channels, once.
    EXPECT_TRUE(dialog->disabledRadio()->isChecked());
    EXPECT_TRUE(dialog->onceRadio()->isChecked());
    EXPECT_EQ(dialog->addressCombo()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(dialog->countCombo()->currentText(), QStringLiteral("4"));
    // Index 4 is the fifth column, the first one beyond the count of four.
    EXPECT_FALSE(dialog->phasePage(1)->slider(4)->isEnabled());

    dialog->enabledRadio()->click();
    // Indexes count from 0, so 99 is address 100 and 5 is six channels. The expected record reads
    // state 01, address 0064, count 06, run mode 01 (once, which was not touched).
    choose(dialog->addressCombo(), 99);
    choose(dialog->countCombo(), 5);
    ASSERT_TRUE(PtyControllerRig::waitFor(
        [&] { return simRecord(QStringLiteral("fog-settings/3")).toHex() == "0100640601"; }, kWaitMs))
        << simRecord(QStringLiteral("fog-settings/3")).toHex().toStdString();
    EXPECT_TRUE(dialog->phasePage(1)->slider(5)->isEnabled());
    EXPECT_FALSE(dialog->phasePage(1)->slider(6)->isEnabled());

    CDlgPageFogMachineControl* start = dialog->phasePage(1);
    choose(start->totalCombo(), 2);
    ASSERT_EQ(start->currentCombo()->count(), 3);
    choose(start->currentCombo(), 1);
    // Edits must wait for step 2 itself to arrive, or they would be held back and not written at
    // once.
    ASSERT_TRUE(stepArrived(1, 2));
    type(start->valueEdit(0), 200);
    type(start->durationEdit(), 2500);
    // 2500 is 0x09C4, stored as c4 09, followed by channel 0 with 200 = c8.
    ASSERT_TRUE(PtyControllerRig::waitFor(
        [&] { return simRecord(stepName(1, 2)).left(3) == QByteArray::fromHex("c409c8"); }, kWaitMs));
    // The controller keeps one total for the phase in a record of its own, although it was sent
    // inside a step.
    EXPECT_EQ(simRecord(QStringLiteral("fog-total/3/1")), QByteArray(1, char(3)));

    dialog->tabs()->setCurrentIndex(1);
    CDlgPageFogMachineControl* run = dialog->phasePage(2);
    ASSERT_TRUE(stepArrived(2, 1));
    type(run->valueEdit(3), 77);
    // Channel 3 is byte 2 + 3 = 5 of the record, and 77 is 0x4d.
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return simRecord(stepName(2, 1)).mid(5, 1) == "\x4d"; }, kWaitMs));

    // Opened again, the dialog shows what the controller kept.
    dialog->close();
    dialog->show();
    dialog->prepare();
    // Waits for phase 1 although the run phase was on show at closing: opening starts again with
    // step 1 of the start phase. That is why step 2 and the second tab are chosen again below.
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return machine->settings() && machine->step(1); }, kWaitMs));
    EXPECT_TRUE(dialog->enabledRadio()->isChecked());
    EXPECT_EQ(dialog->addressCombo()->currentText(), QStringLiteral("100"));
    EXPECT_EQ(dialog->countCombo()->currentText(), QStringLiteral("6"));
    EXPECT_EQ(start->totalCombo()->currentText(), QStringLiteral("3"));
    choose(start->currentCombo(), 1);
    ASSERT_TRUE(stepArrived(1, 2));
    EXPECT_EQ(start->slider(0)->value(), 200);
    EXPECT_EQ(start->valueEdit(0)->text(), QStringLiteral("200"));
    EXPECT_EQ(start->durationSlider()->value(), 2500);
    dialog->tabs()->setCurrentIndex(1);
    ASSERT_TRUE(stepArrived(2, 1));
    EXPECT_EQ(run->slider(3)->value(), 77);
}

TEST_F(FogAgainstSimulator, ReducingTheTotalKeepsStepOneAsTheControllerHasIt)
{
    // Steps 1 and 4 get different durations and values, so that step 4's data written under step 1
    // would show.
    setSimRecord(QStringLiteral("fog-total/3/1"), QByteArray(1, char(5)));
    setSimRecord(stepName(1, 1), stepRecord(100, 10));
    setSimRecord(stepName(1, 4), stepRecord(400, 40));
    open();
    CDlgPageFogMachineControl* start = dialog->phasePage(1);
    ASSERT_EQ(start->totalCombo()->currentText(), QStringLiteral("5"));
    choose(start->currentCombo(), 3);
    ASSERT_TRUE(stepArrived(1, 4));

    choose(start->totalCombo(), 1);
    // The list and the current step change at once, before the controller has answered.
    EXPECT_EQ(start->currentCombo()->count(), 2);
    EXPECT_EQ(start->currentCombo()->currentText(), QStringLiteral("1"));
    ASSERT_TRUE(PtyControllerRig::waitFor(
        [&] { return simRecord(QStringLiteral("fog-total/3/1")) == QByteArray(1, char(2)); }, kWaitMs));
    // Once the total of 2 is stored, the write that carried it has been taken. Step 1 must still
    // hold 100 ms and 10 to 19.
    EXPECT_EQ(simRecord(stepName(1, 1)).toHex(), stepRecord(100, 10).toHex());
    EXPECT_TRUE(PtyControllerRig::waitFor([&] { return start->slider(0)->value() == 10; }, kWaitMs));
}

TEST_F(FogAgainstSimulator, CopyAndFillShowWhatTheControllerThenHolds)
{
    // Count 0a puts all ten columns in use.
    setSimRecord(QStringLiteral("fog-settings/3"), QByteArray::fromHex("0100010a01"));
    setSimRecord(QStringLiteral("fog-total/3/1"), QByteArray(1, char(5)));
    setSimRecord(stepName(1, 1), stepRecord(100, 10));
    setSimRecord(stepName(1, 3), stepRecord(300, 30));
    open();
    CDlgPageFogMachineControl* start = dialog->phasePage(1);
    choose(start->currentCombo(), 2);
    ASSERT_TRUE(stepArrived(1, 3));
    ASSERT_EQ(start->slider(0)->value(), 30);

    start->copyBeforePreviousButton()->click();
    // Two steps back from step 3 is step 1, and the copy brings its duration along with its
    // values.
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return simRecord(stepName(1, 3)) == stepRecord(100, 10); }, kWaitMs));
    // The record changes first and the slider follows when the step has been read again. Channel 9
    // is 10 + 9 = 19.
    EXPECT_TRUE(PtyControllerRig::waitFor([&] { return start->slider(9)->value() == 19; }, kWaitMs));

    start->fullButton()->click();
    EXPECT_TRUE(PtyControllerRig::waitFor([&] { return start->slider(4)->value() == 255; }, kWaitMs));
    // Skipping the two duration bytes leaves the ten channels, all at 255. Filling does not touch
    // the duration, so the 100 ms from the copy stay.
    EXPECT_EQ(simRecord(stepName(1, 3)).mid(2).count(char(255)), 10);
    EXPECT_EQ(start->durationSlider()->value(), 100);
}

}  // namespace
