/*
 * Drives the fog machine dialog and its two phase pages without a controller. Hand-built answer
 * frames go straight into FogMachine, the dialog shows what it holds, and the frames that edits
 * cause are read back from the recording sender. An answer counts just for the mode that was
 * opened, so the frames built here carry mode 3, which the fixture sets before prepare().
 */
#include "vantor/fog/dlg_fog_machine_control.h"
#include "vantor/fog/dlg_page_fog_machine_control.h"
#include "vantor/fog/fog_machine.h"

#include "answer_frames.h"
#include "fake_scheduler.h"
#include "recording_frame_sender.h"

#include "controls/my_color_button.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

#include <gtest/gtest.h>

using answer_frames::sealed;

namespace {

constexpr std::uint8_t kDialogModel = 0xB3;

// The pairs are byte index and value: 9 is the state, 10 and 11 the address with the high byte
// first, 12 the channel count, 13 the run mode. A byte left out counts as zero.
QByteArray settingsAnswer(std::initializer_list<std::pair<int, int>> bytes)
{
    return sealed({0xFD, 0x1E, 0x65, kDialogModel, 0x04, 0, 0, 3, 1}, 30, bytes);
}

QByteArray stepAnswer(int phase, int total, int first)
{
    // Step 1 is fixed in byte 10 and the total goes in byte 11. 0xE8 0x03 is a duration of 1000
    // ms, low byte first.
    QByteArray head = sealed({0xFD, 0x28, 0x65, kDialogModel, 0x01, 0, 0, 3, phase, 0, 1, total, 0xE8, 0x03}, 40);
    for (int i = 0; i < 10; ++i)
        head[14 + i] = char(first + i);
    // Byte 39 is dropped so that sealed() makes it again from the channel values patched in above.
    return sealed(head.left(39), 40);
}

class FogDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog.setMode(3);
        dialog.prepare();
    }

    // Members are built in this order and destroyed in reverse, so the dialog goes before the
    // machine it was built on, and the machine before its fakes.
    FakeScheduler scheduler;
    RecordingFrameSender sender;
    FogMachine machine{sender, scheduler, [] { return kDialogModel; }};
    CDlgFogMachineControl dialog{machine};
};

TEST_F(FogDialog, SettingsAnswersSelectOnlyWhatIsInRange)
{
    // The address is byte 10 * 256 + byte 11: 2 and 0 give 512, the highest that is selected,
    // while 2 and 1 give 513 and select nothing.
    const struct {
        const char* name;
        std::initializer_list<std::pair<int, int>> bytes;
        QString address, count;
        bool enabled, disabled, once, loop;
    } cases[] = {
        {"address 512, four channels", {{9, 1}, {10, 2}, {11, 0}, {12, 4}, {13, 2}}, "512", "4", true, false, false, true},
        {"address 513, count 11, state and mode unknown", {{9, 7}, {10, 2}, {11, 1}, {12, 11}, {13, 0}}, "", "", false,
         false, false, false},
        {"disabled, once, address 1, ten channels", {{9, 0}, {10, 0}, {11, 1}, {12, 10}, {13, 1}}, "1", "10", false,
         true, true, false},
    };
    // One dialog serves all cases, so the second also proves that the first one's selections are
    // cleared: both combos end up empty and all four radios unchecked.
    for (const auto& c : cases) {
        dialog.prepare();
        machine.receiveSettings(settingsAnswer(c.bytes));
        EXPECT_EQ(dialog.addressCombo()->currentText(), c.address) << c.name;
        EXPECT_EQ(dialog.countCombo()->currentText(), c.count) << c.name;
        EXPECT_EQ(dialog.enabledRadio()->isChecked(), c.enabled) << c.name;
        EXPECT_EQ(dialog.disabledRadio()->isChecked(), c.disabled) << c.name;
        EXPECT_EQ(dialog.onceRadio()->isChecked(), c.once) << c.name;
        EXPECT_EQ(dialog.loopRadio()->isChecked(), c.loop) << c.name;
    }
}

TEST_F(FogDialog, FourChannelsDisableColumnsFiveToTenOnBothPagesAlsoAfterAStep)
{
    // Phase 2 gets no step answer in this test, so its columns can follow nothing but the channel
    // count of 4.
    machine.receiveSettings(settingsAnswer({{9, 1}, {11, 1}, {12, 4}, {13, 1}}));
    machine.receiveStep(stepAnswer(1, 3, 20));
    for (int phase : {1, 2}) {
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(dialog.phasePage(phase)->slider(i)->isEnabled(), i < 4) << phase << "/" << i;
            EXPECT_EQ(dialog.phasePage(phase)->valueEdit(i)->isEnabled(), i < 4) << phase << "/" << i;
        }
    }
    CDlgPageFogMachineControl* start = dialog.phasePage(1);
    EXPECT_FALSE(start->slider(7)->toolTip().isEmpty()) << "a column out of use says why";
    // Every column shows the controller's value, in use or not.
    EXPECT_EQ(start->slider(7)->value(), 27);
    EXPECT_EQ(start->valueEdit(7)->text(), QStringLiteral("27"));
    EXPECT_EQ(start->durationSlider()->value(), 1000);
    EXPECT_EQ(start->durationEdit()->text(), QStringLiteral("1000"));
    EXPECT_EQ(start->totalCombo()->currentText(), QStringLiteral("3"));
    EXPECT_EQ(start->currentCombo()->count(), 3);

    // The write carries all ten channels, including those out of use.
    sender.sent.clear();
    // setText() does not emit returnPressed, so the signal is emitted by hand to commit the edit.
    // Channel 0 becomes 05 and the others keep 21 to 29, which is 15 to 1d in hex.
    start->valueEdit(0)->setText(QStringLiteral("5"));
    emit start->valueEdit(0)->returnPressed();
    ASSERT_EQ(sender.sent.size(), 1);
    EXPECT_EQ(sender.sent[0].frame.mid(14, 10).toHex(' '), "05 15 16 17 18 19 1a 1b 1c 1d");
}

TEST_F(FogDialog, ATotalOutOfRangeShowsNoTotalAndAnswersNeverEchoAsWrites)
{
    machine.receiveSettings(settingsAnswer({{9, 1}, {11, 1}, {12, 10}, {13, 1}}));
    machine.receiveStep(stepAnswer(1, 0, 0));
    EXPECT_EQ(dialog.phasePage(1)->totalCombo()->currentIndex(), -1);
    EXPECT_EQ(dialog.phasePage(1)->currentCombo()->currentText(), QStringLiteral("1"));
    // Byte 5 is the action, 0 for a read and 1 for a write. Filling the controls changes combos
    // and sliders in code, and those changes must not be taken for edits.
    for (const auto& s : sender.sent)
        EXPECT_EQ(quint8(s.frame[5]), 0) << "only reads: " << s.frame.toHex(' ').toStdString();
}

TEST_F(FogDialog, WithoutTheControllerTheControlsSayWhy)
{
    dialog.setConnected(false);
    for (QWidget* control : {static_cast<QWidget*>(dialog.enabledRadio()), static_cast<QWidget*>(dialog.countCombo()),
                             static_cast<QWidget*>(dialog.phasePage(2)->fullButton()),
                             static_cast<QWidget*>(dialog.phasePage(1)->slider(0))}) {
        EXPECT_FALSE(control->isEnabled());
        EXPECT_EQ(control->toolTip(), QStringLiteral("请先连接控制器。"));
    }
    // Ten channels puts column 0 in use, so the missing connection is the one thing left that
    // keeps it disabled.
    machine.receiveSettings(settingsAnswer({{9, 1}, {11, 1}, {12, 10}, {13, 1}}));
    EXPECT_FALSE(dialog.phasePage(1)->slider(0)->isEnabled()) << "an answer does not bring a column back offline";
    // No further answer is fed in: the settings taken while offline are enough to enable the
    // column again.
    dialog.setConnected(true);
    EXPECT_TRUE(dialog.phasePage(1)->slider(0)->isEnabled());
    EXPECT_TRUE(dialog.phasePage(2)->fullButton()->isEnabled());
}

}  // namespace
