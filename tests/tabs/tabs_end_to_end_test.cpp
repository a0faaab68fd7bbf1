// The block editor's tabs against the simulated controller over a pty, through the real editor
// and link: what each control writes, what reads back after the editor opens again, and what
// the fixture's channels allow.
#include "vantor/effect/block_editor.h"
#include "vantor/effect/dlg_effect_light_scene_program.h"
#include "vantor/effect/effect_tab_pages.h"
#include "vantor/strip/dlg_sound_control_tab8_scroll.h"
#include "vantor/tabs/dlg_tab1.h"
#include "vantor/tabs/dlg_tab2.h"
#include "vantor/tabs/dlg_tab4.h"
#include "vantor/tabs/dlg_tab6.h"
#include "vantor/tabs/dlg_tab7.h"
#include "vantor/tabs/dlg_tab8.h"

#include "answer_frames.h"
#include "pty_controller_rig.h"
#include "sim/core/room_controller.h"
#include "sim/effect/block_program_section.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// The upper limit in milliseconds for each wait on the simulator.
constexpr int kWaitMs = 20000;
// The mode, group and block that the helpers below use by default. Blocks 1 and 3 serve as
// neighbours in the test of separate blocks.
constexpr int kMode = 3;
constexpr int kGroup = 1;
constexpr int kBlock = 2;

// Stored records of a block: (sub-command, step) -> bytes from 12.
using Stored = std::map<std::pair<int, int>, QByteArray>;

// Each test gets its own simulator, link and editor, so nothing stored by one test can reach
// another. The helpers drive the editor's widgets on one side and read the simulator's stored
// records on the other.
class TabsAgainstSimulator : public ::testing::Test {
protected:
    // The order matters: the simulator must run before the link connects, and the lamp and group
    // frames need the model code of the connected session. A failed ASSERT here keeps the test
    // body from running.
    void SetUp() override
    {
        roomsim::SimulatorOptions options;
        options.fast = true;
        rig = std::make_unique<PtyControllerRig>(options);
        QString error;
        ASSERT_TRUE(rig->startSimulator(&error)) << error.toStdString();
        rig->connect(false);
        ASSERT_TRUE(PtyControllerRig::waitFor([&] { return rig->connected(); }, kWaitMs));
        // Lamps 1 and 2 of library slot 4 with 12 channels make up group 1.
        for (int lamp : {1, 2})
            send(answer_frames::sealed({0xFA, 32, 0x60, model(), 0x01, 1, lamp, 1, 0, 1, 12}, 32, {{28, 4}}));
        send(answer_frames::sealed({0xFA, 40, 0x60, model(), 0x02, 1, 1, 0, kGroup, 1, 0xC0}, 40));
    }

    void TearDown() override
    {
        // The dialog was built on the rig's context, so it has to go first.
        dialog.reset();
        rig.reset();
    }

    // Taken from the live session, so it is meaningful only once connected.
    int model() { return rig->session().modelCode(); }
    void send(const QByteArray& frame) { rig->context->sender.send(frame, 100); }

    // Channel types of group 1's fixture, as the controller's channel data holds them.
    void channelTypes(const QByteArray& types)
    {
        // Replaces the types a previous fixture left. A tab shows the change only after it is
        // opened and answered again.
        rig->simulator().withController(
            [&](roomsim::RoomController& c) { c.state().records[QStringLiteral("channel-data/%1").arg(kGroup)] = types; });
    }

    // The editor opened on a block whose group has the tabs of `summary`; the tab of `sub` made
    // current, its record answered.
    template <class Tab>
    Tab* open(std::initializer_list<int> summary, int block = kBlock)
    {
        // The summary is fed in directly rather than asked of the simulator, so a test chooses
        // which tabs the group has.
        rig->services->feed().sceneModuleAnswer(answer_frames::sceneModule(kGroup, summary));
        // The dialog is made once and kept, so a second open() in a test prepares the same editor
        // again and shows what it reads back, as well as anything it failed to reset.
        if (!dialog)
            dialog = std::make_unique<CDlgEffectLightSceneProgram>(*rig->context, TimeLineSelection{}, nullptr,
                                                                   effectTabPages());
        dialog->prepare(TimeLineSelection{kMode, kGroup, block});
        Tab* tab = nullptr;
        // Pages are found by type, and the search ends at the first match or when tabPage has no
        // more pages.
        for (int i = 0; dialog->tabPage(i) && !tab; ++i) {
            if (auto* found = qobject_cast<Tab*>(dialog->tabPage(i))) {
                tab = found;
                if (dialog->editor().currentTab() != i)
                    dialog->editor().selectTab(i);
            }
        }
        // Returns null both when no page is of this type and when the record is not answered in
        // time, so callers must check the result before using it.
        if (tab && !PtyControllerRig::waitFor([&] { return tab->record() != nullptr; }, kWaitMs))
            return nullptr;
        return tab;
    }

    // Copies the records out while it has the controller, so a test can keep a snapshot and
    // compare it with a later one. The result is empty while the mode has no file yet.
    Stored stored(int block = kBlock)
    {
        Stored out;
        rig->simulator().withController([&](roomsim::RoomController& c) {
            const auto file = c.state().files.find({17, kMode});
            if (file == c.state().files.end())
                return;
            // One file holds the programs of many blocks, so they are filtered by group and block.
            for (const auto& [key, fields] : roomsim::block_programs::programsOf(file->second))
                if (key.group == kGroup && key.block == block)
                    out[{key.sub, key.step}] = fields;
        });
        return out;
    }

    // Byte `at` of the stored record (frame numbering), or -1 while there is none.
    int storedByte(int sub, int at, int step = 0, int block = kBlock)
    {
        const Stored s = stored(block);
        const auto found = s.find({sub, step});
        // Stored fields begin at frame byte 12, so byte 21 is index 9, and `at` must not be below
        // 12. The -1 cannot be mistaken for a stored value, which is 0 to 255.
        return found == s.end() || at - 12 >= found->second.size() ? -1 : std::uint8_t(found->second[at - 12]);
    }

    // Watches kBlock only; a test of another block has to wait on storedByte itself. Polling is
    // needed because a write reaches the simulator some time after the control is used.
    bool waitStored(int sub, int at, int value, int step = 0)
    {
        return PtyControllerRig::waitFor([&] { return storedByte(sub, at, step) == value; }, kWaitMs);
    }

    // setValue alone acts like a drag in progress. The release signal is what makes the tab write,
    // and Qt does not emit it for a value set in code.
    static void release(QSlider* slider, int value)
    {
        slider->setValue(value);
        emit slider->sliderReleased();
    }

    // setText alone does not count as finished typing; the Return key does.
    static void enter(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    std::unique_ptr<PtyControllerRig> rig;
    // Declared after the rig, so it is also destroyed before it if TearDown has not reset it.
    std::unique_ptr<CDlgEffectLightSceneProgram> dialog;
};

// One number for each kind of tab; a nonzero one gives the group that tab. The first is motion.
constexpr std::initializer_list<int> kMotionOnly = {1, 0, 0, 0, 0, 0, 0, 0};

// Finds a slider by its accessible name, which makes that text part of what the tests rely on.
// Gives null when no slider has it.
QSlider* sliderNamed(QWidget* tab, const QString& name)
{
    for (QSlider* slider : tab->findChildren<QSlider*>())
        if (slider->accessibleName() == name)
            return slider;
    return nullptr;
}

// The same values as in the byte-for-byte layout test, this time entered through the widgets. The
// second half opens the block again and checks that each control shows what was stored.
TEST_F(TabsAgainstSimulator, TheMotionCaseReadsBackAfterTheEditorOpensAgain)
{
    CDlgTab1* tab = open<CDlgTab1>(kMotionOnly);
    ASSERT_NE(tab, nullptr);
    // activated is the signal for a choice by the user; setCurrentIndex does not emit it, so tests
    // send both.
    emit tab->figureCombo()->activated(4);  // figure 3
    tab->figureCombo()->setCurrentIndex(4);
    release(sliderNamed(tab, QStringLiteral("运行速度")), 40);
    // Picked by position among the tab's combo boxes, so a combo box added before it would break
    // this lookup. Its entry 1 stands for the value 2.
    auto* split = tab->findChildren<QComboBox*>().at(1);
    split->setCurrentIndex(1);
    emit split->activated(1);
    // The time difference is recognised by its untouched text "0.0", so it must be looked up
    // before anything is typed there. With several matches the last one wins.
    QLineEdit* timeDifference = nullptr;
    for (QLineEdit* edit : tab->findChildren<QLineEdit*>())
        if (edit->text() == QStringLiteral("0.0"))
            timeDifference = edit;
    ASSERT_NE(timeDifference, nullptr);
    // The field is in seconds and the record in tenths: 2.5 becomes 25.
    enter(timeDifference, QStringLiteral("2.5"));
    // Waits for the last edit made; the earlier ones were sent before it, so the whole record can
    // be compared.
    ASSERT_TRUE(waitStored(0x01, 21, 25));
    const QByteArray fields = stored().at({0x01, 0});
    EXPECT_EQ(fields.mid(0, 11), QByteArray::fromHex("03 28 00 02 00 00 00 00 00 19 00"));

    tab = open<CDlgTab1>(kMotionOnly);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->figureCombo()->currentIndex(), 4);
    EXPECT_EQ(sliderNamed(tab, QStringLiteral("运行速度"))->value(), 40);
    EXPECT_EQ(tab->findChildren<QComboBox*>().at(1)->currentIndex(), 1);
    EXPECT_EQ(sliderNamed(tab, QStringLiteral("时差(秒)"))->value(), 25);
}

// Entry 1 goes out as 255, and reading 255 must lead back to that entry, not to the figure at the
// list's end.
TEST_F(TabsAgainstSimulator, CustomFigureSends255AndStays)
{
    CDlgTab1* tab = open<CDlgTab1>(kMotionOnly);
    ASSERT_NE(tab, nullptr);
    tab->figureCombo()->setCurrentIndex(1);
    emit tab->figureCombo()->activated(1);
    ASSERT_TRUE(waitStored(0x01, 12, 255));
    tab = open<CDlgTab1>(kMotionOnly);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->figureCombo()->currentText(), QStringLiteral("自定义"));
}

// The shutter's tick box has no byte of its own: clearing it writes 255 into the level's byte, 13.
// The slider keeps its 70 meanwhile, which is how ticking the box can send it again.
TEST_F(TabsAgainstSimulator, ShutterClearedSends255AndComesBackCleared)
{
    CDlgTab2* tab = open<CDlgTab2>({0, 1, 0, 0, 0, 0, 0, 0});
    ASSERT_NE(tab, nullptr);
    release(tab->levelSlider(1), 70);
    ASSERT_TRUE(waitStored(0x51, 13, 70));
    tab->levelBox(1)->click();
    ASSERT_TRUE(waitStored(0x51, 13, 255));
    EXPECT_FALSE(tab->levelSlider(1)->isEnabled());
    // Ticked again, the slider's value goes out again.
    tab->levelBox(1)->click();
    ASSERT_TRUE(waitStored(0x51, 13, 70));
    EXPECT_TRUE(tab->levelSlider(1)->isEnabled());
    tab->levelBox(1)->click();
    ASSERT_TRUE(waitStored(0x51, 13, 255));

    tab = open<CDlgTab2>({0, 1, 0, 0, 0, 0, 0, 0});
    ASSERT_NE(tab, nullptr);
    EXPECT_FALSE(tab->levelBox(1)->isChecked());
    EXPECT_FALSE(tab->levelSlider(1)->isEnabled());
    // Level 0 has its own byte, so clearing the shutter must leave it ticked and usable.
    EXPECT_TRUE(tab->levelBox(0)->isChecked());
    EXPECT_TRUE(tab->levelSlider(0)->isEnabled());
}

// The boxes are bits of one mask byte: 0x80 + 0x20 = 0xA0. The second click must add its bit and
// keep the one from the first.
TEST_F(TabsAgainstSimulator, RgbAutomaticRAndBGives0xA0)
{
    CDlgTab4* tab = open<CDlgTab4>({0, 0, 0, 2, 0, 0, 0, 0});
    ASSERT_NE(tab, nullptr);
    tab->autoBox(0)->click();
    tab->autoBox(2)->click();
    EXPECT_TRUE(waitStored(0x31, 17, 0xA0));
    // Edits belong to record 0x31 alone, and no record of 0x32 may appear beside it.
    EXPECT_TRUE(stored().count({0x32, 0}) == 0);
}

// The types set here pass through the simulator's answers to the tabs. The speed sliders follow
// the number of 05 bytes: one enables the first, two enable both, none leaves both off. In the
// last fixture two 13s give custom sliders 7 and 8, and 0A gives colour slider 17.
TEST_F(TabsAgainstSimulator, ControlsFollowTheSimulatedFixturesChannels)
{
    struct Fixture {
        const char* what;
        QByteArray types;
        bool speed1, speed2;
        std::vector<int> otherUsable;  // slider indexes 0-26
    };
    const Fixture fixtures[] = {
        {"pan/tilt spot", QByteArray::fromHex("01030506 0D 11 12"), true, false, {0, 4, 5, 6}},
        {"wash with two speeds and zoom", QByteArray::fromHex("0505 0F 10"), true, true, {1, 2}},
        {"custom channels and colours", QByteArray::fromHex("13 13 0A"), false, false, {7, 8, 17}},
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.what);
        // Must come before the tabs are opened, since they judge the fixture by the answer they
        // get. The same dialog serves all three rounds, so each must also undo what the last one
        // enabled.
        channelTypes(f.types);
        CDlgTab6* speed = open<CDlgTab6>({0, 0, 0, 0, 0, 1, 1, 0});
        ASSERT_NE(speed, nullptr);
        EXPECT_EQ(speed->speedSlider(1)->isEnabled(), f.speed1);
        EXPECT_EQ(speed->speedSlider(2)->isEnabled(), f.speed2);
        if (!f.speed2) {
            // A speed the fixture lacks shows as empty, not as 0.
            EXPECT_TRUE(speed->speedEdit(2)->text().isEmpty());
        }
        CDlgTab7* other = open<CDlgTab7>({0, 0, 0, 0, 0, 1, 1, 0});
        ASSERT_NE(other, nullptr);
        for (int i = 0; i < CDlgTab7::kSliders; ++i) {
            const bool usable = std::find(f.otherUsable.begin(), f.otherUsable.end(), i) != f.otherUsable.end();
            EXPECT_EQ(other->channelSlider(i)->isEnabled(), usable) << "slider " << i;
            if (!usable) {
                // A disabled slider has to give its reason in the tooltip.
                EXPECT_FALSE(other->channelSlider(i)->toolTip().isEmpty());
            }
        }
    }
}

constexpr std::initializer_list<int> kManualOnly = {0, 0, 0, 0, 0, 0, 0, 1};

// Step n is stored with 10 * n on channel 1 and 11 * n on channel 2, so the values tell which step
// a copy came from: 30 and 33 can only be step 3.
TEST_F(TabsAgainstSimulator, ManualStepCopiesAndTheStepReadAfterwards)
{
    // The block's 6 steps as another session left them.
    for (int step = 1; step <= 6; ++step)
        send(answer_frames::sealed({0xFA, 64, 0x61, model(), 0x0B, 1, 0, kMode, kGroup, kBlock, 0, 0, step, 6, 0, 1}, 64,
                                   {{22, 10 * step}, {23, 11 * step}}));
    CDlgTab8* tab = open<CDlgTab8>(kManualOnly);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->totalCombo()->currentText(), QStringLiteral("6"));

    // "复制前一步" on step 2 does nothing.
    tab->stepCombo()->setCurrentIndex(1);
    emit tab->stepCombo()->activated(1);
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return tab->record() != nullptr; }, kWaitMs));
    const Stored before = stored();
    tab->copyBeforePreviousButton()->click();
    // A fixed wait, because there is no event to wait for when the click is expected to send
    // nothing.
    QTest::qWait(300);
    EXPECT_EQ(stored(), before);

    // On step 5 it copies step 3, and the step read back shows the copy.
    tab->stepCombo()->setCurrentIndex(4);
    emit tab->stepCombo()->activated(4);
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return tab->record() != nullptr; }, kWaitMs));
    EXPECT_EQ(tab->copyCombo()->count(), 4);  // 2, 3, 4, 6
    tab->copyBeforePreviousButton()->click();
    ASSERT_TRUE(waitStored(0x0B, 22, 30, 5));
    // The screen is checked separately from the store: the editor must read the step again after
    // the copy.
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return tab->strip()->valueEdit(1)->text() == QStringLiteral("30"); },
                                          kWaitMs));
    EXPECT_EQ(tab->strip()->valueEdit(2)->text(), QStringLiteral("33"));

    // "满值", then a slider released: the write goes onto the full step, not onto the copy.
    tab->fullButton()->click();
    // The full step has to be on screen before the slider moves, as the next write is built from
    // the record the tab holds.
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return tab->strip()->valueEdit(5)->text() == QStringLiteral("255"); },
                                          kWaitMs));
    tab->strip()->slider(1)->setValue(7);
    emit tab->strip()->slider(1)->sliderReleased();
    ASSERT_TRUE(waitStored(0x0B, 22, 7, 5));
    // Channel 2 shows which record the write was built on: 255 is the full step, 33 would be the
    // copy.
    EXPECT_EQ(storedByte(0x0B, 23, 5), 255);
    // The other steps are as they were.
    EXPECT_EQ(storedByte(0x0B, 22, 3), 30);
    EXPECT_EQ(storedByte(0x0B, 22, 4), 40);
    EXPECT_EQ(storedByte(0x0B, 22, 6), 60);
}

TEST_F(TabsAgainstSimulator, PreviewLeavesTheStoredBlockUnchanged)
{
    CDlgTab4* tab = open<CDlgTab4>({0, 0, 0, 1, 0, 0, 0, 0});
    ASSERT_NE(tab, nullptr);
    release(sliderNamed(tab, QStringLiteral("R")), 200);
    ASSERT_TRUE(waitStored(0x31, 12, 200));
    // Moved without a release (a drag): only the preview carries it.
    sliderNamed(tab, QStringLiteral("R"))->setValue(50);
    const Stored before = stored();
    tab->previewButton()->click();
    tab->stopPreviewButton()->click();
    // The simulator keeps the last preview frame. Byte 5 being 3 means the stop has arrived, and
    // the start was sent before it, so a wrong write would have had its chance to show. The size
    // is checked first, as the record may still be empty.
    ASSERT_TRUE(PtyControllerRig::waitFor(
        [&] {
            QByteArray last;
            rig->simulator().withController(
                [&](roomsim::RoomController& c) { last = c.state().record(QStringLiteral("effect-preview/last")); });
            return last.size() == 32 && std::uint8_t(last[5]) == 3;
        },
        kWaitMs));
    EXPECT_EQ(stored(), before);
    // Still the released 200; the dragged 50 was only previewed.
    EXPECT_EQ(storedByte(0x31, 12), 200);
}

TEST_F(TabsAgainstSimulator, EditsToOneBlockNeverTouchAnother)
{
    CDlgTab4* first = open<CDlgTab4>({0, 0, 0, 1, 0, 0, 0, 0}, 1);
    ASSERT_NE(first, nullptr);
    release(sliderNamed(first, QStringLiteral("G")), 11);
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return storedByte(0x31, 13, 0, 1) == 11; }, kWaitMs));
    CDlgTab4* second = open<CDlgTab4>({0, 0, 0, 1, 0, 0, 0, 0}, 2);
    ASSERT_NE(second, nullptr);
    // The editor is the same one that just showed 11 for block 1, so 0 proves that block 2 does
    // not inherit it.
    EXPECT_EQ(sliderNamed(second, QStringLiteral("G"))->value(), 0);
    release(sliderNamed(second, QStringLiteral("G")), 22);
    ASSERT_TRUE(waitStored(0x31, 13, 22));
    EXPECT_EQ(storedByte(0x31, 13, 0, 1), 11);
    // Block 3 was never opened, so it must have no record at all.
    EXPECT_EQ(stored(3).size(), 0u);
}

}  // namespace
