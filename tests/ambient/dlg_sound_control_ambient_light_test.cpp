// The ambient-light sub-page on hand-fed answers.
#include "vantor/ambient/dlg_sound_control_ambient_light.h"

#include "fake_page_context.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using answer_frames::sealed;

// Puts the page on a fake context: answers go in through the dispatcher, and the frames caused by
// the widgets are read from the sender.
class AmbientPage : public ::testing::Test {
protected:
    // The model is connected before the page is made, so the page finds it while it is being
    // built. Calling this again replaces the page.
    void build(std::uint8_t model)
    {
        fake.status.connectAs(model);
        page.reset(makeSoundAmbientLightPage(fake.context, nullptr));
        page->show();
    }
    void answer(int program, int step, std::initializer_list<std::pair<int, int>> fields)
    {
        // The answer carries the model set by build(), so the tests need not repeat it.
        fake.dispatcher.dispatch(sealed({0xFD, 95, 0x35, fake.status.modelCode(), program, step}, 95, fields));
    }
    QList<QByteArray> writes() const
    {
        QList<QByteArray> frames;
        // The sender records read and test requests too; command 0x36 in byte 2 picks out the
        // writes.
        for (const auto& sent : fake.sender.sent)
            if (quint8(sent.frame[2]) == 0x36)
                frames << sent.frame;
        return frames;
    }

    // Declared before the page, which uses its context, so that it is destroyed after the page.
    FakePageContext fake;
    std::unique_ptr<CDlgSoundControlAmbientLight> page;
};

// Lamps 1 to 8 stay disabled on all three models; lamps 9 to 12 follow the model's circuits. 0xB4
// covers a model with none. A disabled slider must carry a tooltip with the reason.
TEST_F(AmbientPage, TheModelEnablesItsLampsOnly)
{
    const struct {
        std::uint8_t model;
        std::array<bool, 4> live;  // lamps 9 to 12
    } cases[] = {
        {0xB3, {true, true, false, false}},
        {0xB8, {true, true, true, true}},
        {0xB4, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.model));
        build(c.model);
        for (int n = 1; n <= 12; ++n) {
            // The range check comes first, so n - 9 is not used as an index for lamps 1 to 8.
            const bool live = n >= 9 && c.live[std::size_t(n - 9)];
            EXPECT_EQ(page->lampMode(n)->isEnabled(), live) << n;
            EXPECT_EQ(page->lampSlider(n)->isEnabled(), live) << n;
            EXPECT_EQ(page->lampLevel(n)->isEnabled(), live) << n;
            if (!live) {
                EXPECT_FALSE(page->lampSlider(n)->toolTip().isEmpty()) << "says why, lamp " << n;
            }
        }
    }
}

// Index 1 of the mode list is hold, sent as 172 in the place of lamp 9's level. The write carries
// the whole step, so lamp 10 must go out with the 60 from the answer and not with a default.
TEST_F(AmbientPage, HoldOnLampNineSendsHoldAndLocksItsBrightness)
{
    build(0xB3);
    answer(1, 1, {{16, 4}, {19, 40}, {20, 60}});
    ASSERT_EQ(page->lampSlider(9)->value(), 40);
    page->lampMode(9)->setCurrentIndex(1);
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(quint8(writes()[0][19]), 172);
    EXPECT_EQ(quint8(writes()[0][20]), 60);
    EXPECT_EQ(quint8(writes()[0][21]), 0) << "lamp 11 is not a circuit of 0xB3";
    // While a lamp holds, its brightness has no meaning, so both controls for it are locked and
    // the list falls back to 0.
    EXPECT_FALSE(page->lampSlider(9)->isEnabled());
    EXPECT_FALSE(page->lampLevel(9)->isEnabled());
    EXPECT_EQ(page->lampLevel(9)->currentText(), QStringLiteral("0"));
}

// The slider can show 51, but the list has no such entry and shows 50. Setting the widgets from an
// answer must not count as an edit, or the page would send 50 back and change the stored value.
TEST_F(AmbientPage, AnswersShowHoldAndOddBrightness)
{
    build(0xB3);
    answer(1, 1, {{16, 4}, {19, 172}, {20, 51}});
    EXPECT_EQ(page->lampMode(9)->currentText(), QStringLiteral("保持"));
    EXPECT_FALSE(page->lampSlider(9)->isEnabled());
    EXPECT_EQ(page->lampSlider(10)->value(), 51);
    EXPECT_EQ(page->lampLevel(10)->currentText(), QStringLiteral("50"));
    EXPECT_TRUE(writes().isEmpty()) << "an answer never writes back";
}

// Guards against sending the position of the chosen entry in place of the brightness it names.
TEST_F(AmbientPage, TheBrightnessWrittenIsTheEntrysValue)
{
    build(0xB8);
    answer(1, 1, {{16, 4}});
    // Found by its text, so the test does not depend on the order of the list.
    page->lampLevel(12)->setCurrentIndex(page->lampLevel(12)->findText(QStringLiteral("50")));
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(quint8(writes()[0][22]), 50);
}

// 1500 is 0x05DC, so byte 12 is 05 and byte 13 is dc. Return is what commits the text of the box.
TEST_F(AmbientPage, ExecutionTimeFromTheBoxIsSentHighByteFirst)
{
    build(0xB3);
    answer(1, 1, {{16, 4}});
    page->runTimeBox()->setText(QStringLiteral("1500"));
    QTest::keyClick(page->runTimeBox(), Qt::Key_Return);
    ASSERT_EQ(writes().size(), 1);
    EXPECT_EQ(writes()[0].mid(12, 2).toHex(), "05dc");
    EXPECT_EQ(page->runTimeSlider()->value(), 1500);

    // 9000 is above the limit and goes out as 5000, which is 0x1388; the box is corrected as well,
    // so it shows what was sent.
    page->runTimeBox()->setText(QStringLiteral("9000"));
    QTest::keyClick(page->runTimeBox(), Qt::Key_Return);
    EXPECT_EQ(writes().last().mid(12, 2).toHex(), "1388") << "clamped to 5000";
    EXPECT_EQ(page->runTimeBox()->text(), QStringLiteral("5000"));
}

// The run mode belongs to the program and is taken from step 1. On other steps the radio buttons
// are disabled and keep showing step 1's mode, whatever the answer for that step contains.
TEST_F(AmbientPage, RunModesOnlyOnStepOneAndLoopsOnlyForCheeringAndBooing)
{
    build(0xB3);
    answer(1, 1, {{11, 2}, {16, 6}});
    EXPECT_TRUE(page->runModeRadio(ambient_step::Double)->isChecked());
    EXPECT_TRUE(page->runModeRadio(ambient_step::Single)->isEnabled());
    EXPECT_EQ(page->stepList()->count(), 6);
    EXPECT_EQ(page->totalList()->currentText(), QStringLiteral("6"));

    // Index 2 is step 3, and choosing it sends a read of that step straight away.
    page->stepList()->setCurrentIndex(2);
    EXPECT_EQ(fake.sender.sent.last().frame.toHex(), sealed({0xFA, 10, 0x35, 0xB3, 1, 3}, 10).toHex());
    answer(1, 3, {{11, 1}, {16, 6}});
    EXPECT_FALSE(page->runModeRadio(ambient_step::Single)->isEnabled());
    EXPECT_TRUE(page->runModeRadio(ambient_step::Double)->isChecked()) << "step 3's mode is not shown";

    // isHidden() looks at the widget's own flag, so the result does not depend on whether its
    // parents are visible. Program 1 hides the loops, 9 shows them and 3 hides them again.
    EXPECT_TRUE(page->loopsList()->isHidden());
    page->setProgram(9);
    EXPECT_FALSE(page->loopsList()->isHidden());
    EXPECT_FALSE(page->loopsLabel()->isHidden());
    page->setProgram(3);
    EXPECT_TRUE(page->loopsList()->isHidden());
}

// Step 2 is chosen and tested before its answer has come: the command needs just the program and
// step numbers, not the content of the step.
TEST_F(AmbientPage, TestRunsTheStepOnShow)
{
    build(0xB3);
    page->setProgram(10);
    answer(10, 1, {{16, 3}});
    page->stepList()->setCurrentIndex(1);
    page->testButton()->click();
    EXPECT_EQ(fake.sender.sent.last().frame.toHex(), sealed({0xFA, 10, 0xE0, 0xB3, 10, 2}, 10).toHex());
}

// The connection is lost after the page is built, so the page has to react to the change and not
// merely to its state at the start. Reconnecting enables lamp 12 again, which 0xB8 drives.
TEST_F(AmbientPage, OfflineEveryWritingControlSaysWhy)
{
    fake.status.connectAs(0xB8);
    page.reset(makeSoundAmbientLightPage(fake.context, nullptr));
    fake.status.setConnected(false);
    for (QWidget* w : std::initializer_list<QWidget*>{page->testButton(), page->totalList(), page->runTimeSlider(),
                                                       page->lampMode(9), page->lampSlider(12)}) {
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_EQ(w->toolTip(), QStringLiteral("请先连接控制器。")) << w->objectName().toStdString();
    }
    fake.status.setConnected(true);
    EXPECT_TRUE(page->lampSlider(12)->isEnabled());
}

}  // namespace
