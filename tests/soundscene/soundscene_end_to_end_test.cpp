// The sound scene program editor against the simulated controller over a pty, through the real
// link: what the controller keeps comes back when the editor opens again.
#include "vantor/soundscene/dlg_sound_control_scene_program.h"
#include "vantor/soundscene/dlg_sound_control_tab8.h"
#include "vantor/strip/dlg_sound_control_tab8_scroll.h"

#include "pty_controller_rig.h"

#include "controls/my_color_button.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kWaitMs = 20000;
// Each open() in a test uses this same place, so a reopened editor reads the records the previous
// one wrote.
const sound_step::Place kPlace{3, 2, 4};

class SceneEditorAgainstSimulator : public ::testing::Test {
protected:
    // The order matters: the group and lamp records are seeded before the link connects, and the
    // editor opens only once connected, so its first read finds a controller that already knows
    // the lamps.
    void SetUp() override
    {
        roomsim::SimulatorOptions options;
        options.modelCode = 0xB3;
        options.fast = true;
        rig = std::make_unique<PtyControllerRig>(options);
        QString error;
        ASSERT_TRUE(rig->startSimulator(&error)) << error.toStdString();
        // Three lamps of ten channels each; the expectations below on lamp count and usable
        // channels come from these numbers.
        seedGroup(kPlace.group, 3, 10, 2);
        rig->connect(false);
        ASSERT_TRUE(PtyControllerRig::waitFor([&] { return rig->connected(); }, kWaitMs));
        open();
    }
    // Lamps 1 to `lamps` of a fixture with `channels` channels in library slot `slot`.
    void seedGroup(int group, int lamps, int channels, int slot)
    {
        rig->simulator().withController([&](roomsim::RoomController& c) {
            // Byte 10 is a bit mask of the group's lamps with lamp 1 in the top bit: lamps 1 to 3
            // set 0x80, 0x40 and 0x20, giving 0xE0. Only this byte is filled, so a call can seed
            // at most eight lamps.
            QByteArray groupRecord(40, '\0');
            for (int lamp = 1; lamp <= lamps; ++lamp)
                groupRecord[10] = char(quint8(groupRecord[10]) | (0x80 >> (lamp - 1)));
            c.state().records[QStringLiteral("group/%1").arg(group)] = groupRecord;
            for (int lamp = 1; lamp <= lamps; ++lamp) {
                QByteArray lampRecord(32, '\0');
                lampRecord[10] = char(channels);
                lampRecord[28] = char(slot);
                c.state().records[QStringLiteral("lamp/%1").arg(lamp)] = lampRecord;
            }
        });
    }
    void open()
    {
        // Destroys the old editor first. Assigning alone would build the new one while the old was
        // still alive on the same context.
        editor.reset();
        editor = std::make_unique<CDlgSoundControlSceneProgram>(*rig->context, kPlace);
        editor->show();
        // Borrowed from the editor, so it has to be fetched again after each reopening; the
        // earlier pointer dies with the earlier editor.
        tab = editor->tab();
        ASSERT_TRUE(settled());
    }
    // The step on show has arrived and no read of it is still to come.
    bool settled()
    {
        return PtyControllerRig::waitFor([&] { return editor->editor().arrived(); }, kWaitMs);
    }
    void chooseStep(int step)
    {
        // Steps count from 1 and list entries from 0, so step 6 is entry 5. The step is checked
        // before the wait, so that the wait concerns the newly chosen step.
        tab->stepList()->setCurrentIndex(step - 1);
        ASSERT_EQ(editor->editor().step(), step);
        ASSERT_TRUE(settled());
    }
    void typeValue(int channel, int value)
    {
        // setText() alone does not count as user input in Qt; the Return key is what commits the
        // value.
        tab->strip()->valueEdit(channel)->setText(QString::number(value));
        QTest::keyClick(tab->strip()->valueEdit(channel), Qt::Key_Return);
    }
    int shownValue(int channel) { return tab->strip()->slider(channel)->value(); }
    int lastStepWriteByte(int at)
    {
        // Runs through everything received and keeps the last match, so later writes win over
        // earlier ones. The -1 means no step write has arrived yet and cannot be mistaken for a
        // byte, which is 0 to 255 after the quint8 cast.
        int value = -1;
        for (const auto& unit : rig->simulator().received())
            if (unit.bytes.size() == 70 && quint8(unit.bytes[2]) == 0x62 && unit.bytes[4] == 0x0B && unit.bytes[5] == 1)
                value = quint8(unit.bytes[at]);
        return value;
    }

    // Declared before the editor and so destroyed after it: the editor works on the rig's context.
    std::unique_ptr<PtyControllerRig> rig;
    std::unique_ptr<CDlgSoundControlSceneProgram> editor;
    CDlgSoundControlTab8* tab = nullptr;
};

TEST_F(SceneEditorAgainstSimulator, TheFixturesTenChannelsAreUsableAndTheRestDisabled)
{
    EXPECT_EQ(editor->lampCountBox()->text(), QStringLiteral("3"));
    for (int k = 1; k <= 32; ++k) {
        // Channel 10 is the last one enabled and channel 11 the first one disabled, as seeded in
        // the lamp record.
        EXPECT_EQ(tab->strip()->slider(k)->isEnabled(), k <= 10) << k;
        if (k > 10) {
            EXPECT_EQ(tab->strip()->typeLabel(k)->text(), QStringLiteral("未知")) << k;
        }
    }
}

TEST_F(SceneEditorAgainstSimulator, AFaderAt200IsKeptAndReadBack)
{
    QSlider* fader = tab->strip()->slider(5);
    fader->setSliderDown(true);
    // Imitates a drag with stops on the way; only the last position, 200, may remain as the
    // channel's value.
    for (int position : {40, 120, 200})
        fader->setSliderPosition(position);
    fader->setSliderDown(false);
    tab->onTimeBox()->setText(QStringLiteral("2000"));
    QTest::keyClick(tab->onTimeBox(), Qt::Key_Return);

    // The controller got byte 37 = 200 (channel 5) in the step's write.
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return lastStepWriteByte(37) == 200; }, kWaitMs));
    // The on time is sent low byte first: 2000 is 0x07D0, so byte 31 is 0xD0 (208) and byte 32 is
    // 0x07 (1792 once shifted).
    EXPECT_EQ(lastStepWriteByte(31) | (lastStepWriteByte(32) << 8), 2000);

    // The next editor reads what the controller kept.
    open();
    EXPECT_EQ(shownValue(5), 200);
    EXPECT_EQ(tab->strip()->valueEdit(5)->text(), QStringLiteral("200"));
    EXPECT_EQ(tab->onTimeBox()->text(), QStringLiteral("2000"));
}

TEST_F(SceneEditorAgainstSimulator, StepCopiesCopyWhatTheListsOfferAndTheStepIsReadBack)
{
    // Done first so that steps 1 to 6 can be chosen in the loop.
    tab->totalList()->setCurrentIndex(9);
    for (int step = 1; step <= 6; ++step) {
        chooseStep(step);
        // Lamp 1 gets 10, 20 and so on up to 60, so a copied value tells which step it came from.
        typeValue(1, step * 10);
    }
    // Lamp 2, step 6 holds 99 on channel 1.
    tab->lampButton(2)->click();
    ASSERT_TRUE(settled());
    typeValue(1, 99);
    // Back to lamp 1, since the expected values below are all read from it.
    tab->lampButton(1)->click();
    ASSERT_TRUE(settled());

    // The cases share one editor and build on each other. Step 3 must still hold 30 when it is
    // copied to steps 5 and 4; the fourth case then overwrites it with 10.
    const struct {
        const char* what;
        int step;
        QPushButton* (CDlgSoundControlTab8::*button)() const;
        // Null for the buttons that take their source from the current step instead of a list.
        QComboBox* (CDlgSoundControlTab8::*list)() const;
        QString entry;
        int expected;  // channel 1 of lamp 1 at `step` afterwards
    } cases[] = {
        {"复制前一步 on step 2 copies nothing", 2, &CDlgSoundControlTab8::stepBeforePreviousButton, nullptr, {}, 20},
        {"复制前一步 on step 5 copies step 3", 5, &CDlgSoundControlTab8::stepBeforePreviousButton, nullptr, {}, 30},
        {"复制上一步 on step 4 copies step 3", 4, &CDlgSoundControlTab8::previousStepButton, nullptr, {}, 30},
        {"单灯复制 of step 1 onto step 3", 3, &CDlgSoundControlTab8::stepCopyButton, &CDlgSoundControlTab8::stepCopyList, "1", 10},
        {"灯具复制 of lamp 2 onto lamp 1", 6, &CDlgSoundControlTab8::lampCopyButton, &CDlgSoundControlTab8::lampCopyList, "灯具型号2", 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        chooseStep(c.step);
        if (c.list) {
            QComboBox* list = (tab->*c.list)();
            // findText() gives -1 for an entry the list does not offer, and the assertion below
            // then stops the test before the click.
            list->setCurrentIndex(list->findText(c.entry));
            ASSERT_GE(list->currentIndex(), 0);
        }
        (tab->*c.button)()->click();
        ASSERT_TRUE(settled());
        EXPECT_EQ(shownValue(1), c.expected) << "shown after the read-back";
    }
    // And kept by the controller: the lamp copy took all of lamp 2's steps.
    open();
    chooseStep(6);
    EXPECT_EQ(shownValue(1), 99);
}

TEST_F(SceneEditorAgainstSimulator, FillLampSetsTheUsableChannelsAndIsReadBack)
{
    tab->setAllButton(sound_step::SetAll::FillLamp)->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(shownValue(1), 255);
    EXPECT_EQ(shownValue(10), 255);
    // The first channel beyond the fixture's ten must keep its 0.
    EXPECT_EQ(shownValue(11), 0);
}

}  // namespace
