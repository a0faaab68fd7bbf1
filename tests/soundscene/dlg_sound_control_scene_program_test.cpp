// The sound scene program editor on hand-fed answers.
#include "vantor/soundscene/dlg_sound_control_scene_program.h"
#include "vantor/soundscene/dlg_sound_control_tab8.h"
#include "vantor/strip/dlg_sound_control_tab8_scroll.h"

#include "fake_page_context.h"

#include "controls/my_color_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using answer_frames::sealed;

// Runs the real scene program editor on a fake context: the tests click, type and drag in the tab,
// feed step answers through the dispatcher and look at the frames recorded by the fake sender.
// Opening reads lamp 1, step 1, and a test passes `answer` for the step on show before it expects
// writes from that step. Choosing another step or lamp, or sending a copy or set-all command,
// calls for a new answer. The fake prompts supply the replies to questions and record what was
// asked.
class SceneEditorPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Connection and library names have to be in place before the editor exists, since opening
        // it already sends the first read.
        fake.status.connectAs(0xB3);
        fake.reportLibraryNames({QStringLiteral("光束灯"), QStringLiteral("摇头灯")});
        editor = std::make_unique<CDlgSoundControlSceneProgram>(fake.context, sound_step::Place{9, 3, 2});
        editor->show();
        tab = editor->tab();
    }
    // Program 9, group 3, slice 2; lamp 1 of 4, library slot 2, 10 channels, total 10.
    void answer(int lamp, int step, std::initializer_list<std::pair<int, int>> fields = {})
    {
        // Byte 6 is the library slot, 11 the lamp count, 13 the usable channels and 15 the total;
        // `fields` can replace any of them. The frame is then cut to 69 bytes and sealed again,
        // because the changes come after the first sealing.
        QByteArray frame = sealed({0xFD, 70, 0x62, 0xB3, 0x0B, 0, 2, 9, 3, 2, lamp, 4, step, 10, 0, 10}, 70);
        for (const auto& [at, value] : fields)
            frame[at] = char(value);
        fake.dispatcher.dispatch(sealed(frame.left(69), 70));
    }
    // Picks recorded frames by length and, unless `action` is negative, by byte 5. Length 70 with
    // action 1 gives the step writes, length 30 the copy and set-all commands.
    QList<QByteArray> sent(int length, int action = -1) const
    {
        QList<QByteArray> frames;
        for (const auto& s : fake.sender.sent)
            if (s.frame.size() == length && (action < 0 || s.frame[5] == action))
                frames << s.frame;
        return frames;
    }
    QByteArray lastSent() const { return fake.sender.sent.isEmpty() ? QByteArray() : fake.sender.sent.last().frame; }
    QStringList entries(QComboBox* list) const
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    }

    // Declared before the editor and so destroyed after it, as the editor works on this context.
    // `tab` is a plain pointer obtained from the editor and is valid as long as the editor lives.
    FakePageContext fake;
    std::unique_ptr<CDlgSoundControlSceneProgram> editor;
    CDlgSoundControlTab8* tab = nullptr;
};

TEST_F(SceneEditorPage, OpeningShowsThePlaceAndReadsLampOneStepOne)
{
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("声控编程-喝彩-时间片2"));
    EXPECT_EQ(editor->groupBox()->text(), QStringLiteral("3"));
    // The request goes out on opening, before an answer has arrived, and names program 9, group 3,
    // slice 2, lamp 1 and step 1.
    EXPECT_EQ(lastSent().toHex(), sealed({0xFA, 70, 0x62, 0xB3, 0x0B, 0, 0, 9, 3, 2, 1, 0, 1}, 70).toHex());
    EXPECT_EQ(CDlgSoundControlSceneProgram::captionFor(4, 7), QStringLiteral("声控编程-模式4-时间片7"));
    EXPECT_EQ(CDlgSoundControlSceneProgram::captionFor(10, 1), QStringLiteral("声控编程-倒彩-时间片1"));

    answer(1, 1);
    // Slot 2 of the answer is the second reported library name, so slots count from 1.
    EXPECT_EQ(editor->fixtureTypeBox()->text(), QStringLiteral("摇头灯"));
    EXPECT_EQ(editor->lampCountBox()->text(), QStringLiteral("4"));
    // `isVisibleTo` asks whether the button would be seen if the tab were, so the result does not
    // depend on the tab itself being on screen.
    EXPECT_TRUE(tab->lampButton(4)->isVisibleTo(tab));
    EXPECT_FALSE(tab->lampButton(5)->isVisibleTo(tab));
}

TEST_F(SceneEditorPage, TenUsableChannelsLeaveTheRestDisabledAtZeroAndUnknown)
{
    // Channel k is in byte 32 + k: byte 42 is channel 10, the last usable one, and byte 43 is
    // channel 11. The 7 sent for channel 11 must not appear, as its box stays at 0.
    answer(1, 1, {{33, 5}, {42, 9}, {43, 7}});
    CDlgSoundControlTab8Scroll* strip = tab->strip();
    EXPECT_TRUE(strip->slider(10)->isEnabled());
    EXPECT_EQ(strip->valueEdit(10)->text(), QStringLiteral("9"));
    for (int k : {11, 20, 32}) {
        EXPECT_FALSE(strip->slider(k)->isEnabled()) << k;
        EXPECT_EQ(strip->valueEdit(k)->text(), QStringLiteral("0")) << k;
        EXPECT_EQ(strip->typeLabel(k)->text(), QStringLiteral("未知")) << k;
    }
}

TEST_F(SceneEditorPage, BlackoutsAndOnTimeFromAnAnswer)
{
    // Bytes 20 and 21 feed the first two blackout lists, where 255 is the entry for all. D0 07 is
    // 2000 ms, and the slider counts in steps of 10 ms, hence 200.
    answer(1, 1, {{20, 255}, {21, 3}, {31, 0xD0}, {32, 0x07}});
    EXPECT_EQ(tab->blackoutList(0)->currentText(), QStringLiteral("全部"));
    EXPECT_EQ(tab->blackoutList(1)->currentText(), QStringLiteral("3"));
    EXPECT_EQ(tab->onTimeBox()->text(), QStringLiteral("2000"));
    EXPECT_EQ(tab->onTimeSlider()->value(), 200);

    answer(1, 1, {{20, 40}, {21, 0}, {31, 0xD0}, {32, 0x07}});
    EXPECT_EQ(tab->blackoutList(0)->currentText(), QStringLiteral("全部")) << "40 leaves the list as it was";
    EXPECT_EQ(tab->blackoutList(1)->currentText(), QStringLiteral("无"));
    EXPECT_TRUE(sent(70, 1).isEmpty()) << "an answer never writes back";
}

TEST_F(SceneEditorPage, OnTimeBoxWritesTensOfMilliseconds)
{
    answer(1, 1);
    tab->onTimeBox()->setText(QStringLiteral("2000"));
    // Setting the text from code does not count as user input; the Return key commits it and
    // triggers the write.
    QTest::keyClick(tab->onTimeBox(), Qt::Key_Return);
    ASSERT_EQ(sent(70, 1).size(), 1);
    EXPECT_EQ(sent(70, 1)[0].mid(31, 2).toHex(), "d007");
    EXPECT_EQ(tab->onTimeSlider()->value(), 200);
}

TEST_F(SceneEditorPage, LoweringTheTotalBelowTheStepSelectsStepOneAndWritesTheOldStep)
{
    answer(1, 1);
    // List indexes start at 0, so index 5 is step 6. Its answer has to arrive before the total is
    // changed, because the write that follows carries the values of step 6.
    tab->stepList()->setCurrentIndex(5);
    answer(1, 6, {{33, 0x77}});
    // Three steps on either side of step 6, without step 6 itself.
    ASSERT_EQ(entries(tab->stepCopyList()), (QStringList{"3", "4", "5", "7", "8", "9"}));
    // Index 2 is a total of 3, which no longer covers step 6. The new total is written together
    // with step 6 first, and only then does the editor go to step 1 and read it.
    tab->totalList()->setCurrentIndex(2);
    ASSERT_EQ(sent(70, 1).size(), 1);
    EXPECT_EQ(quint8(sent(70, 1)[0][12]), 6);
    EXPECT_EQ(quint8(sent(70, 1)[0][15]), 3);
    EXPECT_EQ(lastSent().toHex(), sealed({0xFA, 70, 0x62, 0xB3, 0x0B, 0, 0, 9, 3, 2, 1, 0, 1}, 70).toHex());
    EXPECT_EQ(tab->stepList()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(tab->stepList()->count(), 3);
}

TEST_F(SceneEditorPage, StepCopiesOfTheEdgeCases)
{
    answer(1, 1);
    tab->stepList()->setCurrentIndex(1);
    answer(1, 2);
    EXPECT_EQ(entries(tab->stepCopyList()), (QStringList{"1", "3", "4", "5"}));
    fake.sender.sent.clear();
    // Two steps before step 2 would be step 0, so the click sends nothing.
    tab->stepBeforePreviousButton()->click();
    EXPECT_TRUE(fake.sender.sent.isEmpty()) << "no step 0 to copy from";

    tab->stepList()->setCurrentIndex(4);
    answer(1, 5);
    fake.sender.sent.clear();
    // From step 5 this copies step 3: the source place ends in 1, 3 (lamp, step), the target and
    // the place on show in 1, 5.
    tab->stepBeforePreviousButton()->click();
    ASSERT_EQ(sent(30).size(), 1);
    //                                                       op  1  0  0  0  source       target       shown
    EXPECT_EQ(sent(30)[0].toHex(), sealed({0xFA, 30, 0x62, 0xB3, 0x0B, 4, 1, 0, 0, 0, 9, 3, 2, 1, 3, 9, 3, 2, 1, 5, 9, 3, 2, 1, 5}, 30).toHex());
    EXPECT_EQ(lastSent().toHex(), sealed({0xFA, 70, 0x62, 0xB3, 0x0B, 0, 0, 9, 3, 2, 1, 0, 5}, 70).toHex())
        << "the copied step is read back";

    // The lamp copy list starts at lamp 1: the current lamp onto itself is refused.
    fake.sender.sent.clear();
    tab->lampCopyButton()->click();
    EXPECT_TRUE(fake.sender.sent.isEmpty());
}

TEST_F(SceneEditorPage, CommandsOverwritingMoreThanTheStepOnShowAskFirst)
{
    answer(1, 1);
    // Index 2 is lamp 3. With lamp 1 chosen the copy would be refused as a copy onto itself and no
    // question would come up.
    tab->lampCopyList()->setCurrentIndex(2);
    const struct {
        QPushButton* button;
        int length;  // of the frame sent on "是"
    } cases[] = {
        {tab->lampCopyButton(), 30},
        {tab->setAllButton(sound_step::SetAll::ClearAll), 30},
        {tab->setAllButton(sound_step::SetAll::FillAll), 30},
        {tab->allLampsButton(), 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->text().toStdString());
        fake.sender.sent.clear();
        fake.prompts.questions.clear();
        fake.prompts.preselections.clear();
        // The first click is answered with no and must leave the sender empty; the second is
        // answered with yes. The preselected button is No, so a hasty confirmation overwrites
        // nothing.
        fake.prompts.answers = {false};
        c.button->click();
        ASSERT_EQ(fake.prompts.questions.size(), 1);
        EXPECT_EQ(fake.prompts.preselections.front(), UserPrompts::Preselected::No);
        EXPECT_TRUE(fake.sender.sent.isEmpty()) << "否 sends nothing";
        fake.prompts.answers = {true};
        c.button->click();
        ASSERT_FALSE(fake.sender.sent.isEmpty());
        // The first frame is looked at because the command is followed by a read of the step on
        // show.
        EXPECT_EQ(fake.sender.sent.first().frame.size(), c.length);
        // After the command the editor waits for the step to be read back; without this answer the
        // next button in the list would be clicked on a step that has not arrived.
        answer(1, 1);
    }
    fake.prompts.questions.clear();
    tab->setAllButton(sound_step::SetAll::ClearLamp)->click();
    EXPECT_TRUE(fake.prompts.questions.isEmpty()) << "the lamp on show is cleared at once";
}

TEST_F(SceneEditorPage, FaderDragWritesUnderOneSupersedeKey)
{
    answer(1, 1);
    QSlider* fader = tab->strip()->slider(5);
    // Holding the slider down makes the two position changes part of one drag. The exact number of
    // writes is left open; what counts is that the last one holds 200 in byte 37, channel 5.
    fader->setSliderDown(true);
    fader->triggerAction(QAbstractSlider::SliderMove);
    fader->setSliderPosition(120);
    fader->setSliderPosition(200);
    fader->setSliderDown(false);
    const QList<QByteArray> writes = sent(70, 1);
    ASSERT_GE(writes.size(), 2);
    EXPECT_EQ(quint8(writes.last()[37]), 200);
    QSet<QByteArray> keys;
    for (const auto& s : fake.sender.sent)
        if (s.frame.size() == 70 && s.frame[5] == 1)
            keys.insert(s.supersedeKey);
    // All writes of the drag belong to the same step and share one key that is not empty, which
    // marks a later one as the replacement of an earlier one.
    EXPECT_EQ(keys.size(), 1);
    EXPECT_FALSE(keys.begin()->isEmpty());
}

TEST_F(SceneEditorPage, AllLampsTogetherLeaveOnlyTheFirstLampButton)
{
    answer(1, 1);
    tab->lampButton(2)->click();
    answer(2, 1);
    // Index 1 puts a 1 in byte 30. The write still names lamp 2, the lamp on show, and afterwards
    // the editor is on lamp 1.
    tab->multiLampList()->setCurrentIndex(1);
    ASSERT_EQ(sent(70, 1).size(), 1);
    EXPECT_EQ(quint8(sent(70, 1).last()[30]), 1);
    EXPECT_EQ(quint8(sent(70, 1).last()[10]), 2) << "written on the lamp on show";
    EXPECT_EQ(editor->editor().lamp(), 1);
    // The answer for lamp 1 confirms the mode; with it lamp 2 is disabled and has a tooltip giving
    // the reason.
    answer(1, 1, {{30, 1}});
    EXPECT_TRUE(tab->lampButton(1)->isEnabled());
    EXPECT_FALSE(tab->lampButton(2)->isEnabled());
    EXPECT_FALSE(tab->lampButton(2)->toolTip().isEmpty());
}

TEST_F(SceneEditorPage, OfflineWritingControlsSayWhy)
{
    fake.status.setConnected(false);
    // The element type is spelled out because the widgets have different pointer types, from which
    // a plain braced list could not deduce one.
    for (QWidget* w : std::initializer_list<QWidget*>{tab->totalList(), tab->previousStepButton(), tab->strip(),
                                                       tab->setAllButton(sound_step::SetAll::FillAll)}) {
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_EQ(w->toolTip(), QStringLiteral("请先连接控制器。"));
    }
}

}  // namespace
