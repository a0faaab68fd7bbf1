// The tab pages inside the block editor, with the controller played by hand: which answers
// count, what each action sends, and how the controls follow the link.
#include "vantor/effect/block_editor.h"
#include "vantor/effect/dlg_effect_light_scene_program.h"
#include "vantor/effect/effect_tab_pages.h"
#include "vantor/strip/dlg_sound_control_tab8_scroll.h"
#include "vantor/tabs/dlg_tab1.h"
#include "vantor/tabs/dlg_tab7.h"
#include "vantor/tabs/dlg_tab8.h"

#include "answer_frames.h"
#include "common/controller_protocol.h"
#include "fake_page_context.h"

#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

constexpr std::uint8_t kPageModel = 0xB3;
constexpr int kMode = 3, kGroup = 2, kPageBlock = 5;

// Builds a controller answer for the test's block, zero except for the header and the given
// position and value pairs. The pairs go in before the checksum, which covers all bytes but the
// last, so they may also replace header bytes.
QByteArray answer(std::uint8_t sub, int length, std::initializer_list<std::pair<int, int>> bytes, int block = kPageBlock)
{
    QByteArray frame(length, '\0');
    frame[0] = char(0xFD);
    frame[1] = char(length);
    frame[2] = 0x61;
    frame[3] = char(kPageModel);
    frame[4] = char(sub);
    frame[7] = char(kMode);
    frame[8] = char(kGroup);
    frame[9] = char(block);
    for (auto [at, value] : bytes)
        frame[at] = char(value);
    frame[length - 1] = char(controller_protocol::checksum(frame, length - 1));
    return frame;
}

// Plays the controller around one dialog: answers go in through the fake dispatcher, and what the
// page sends is read back from the fake sender. The status is connected from the start, so a test
// about the offline state has to disconnect first.
class TabPages : public ::testing::Test {
protected:
    TabPages() { fake.status.connectAs(kPageModel); }

    template <class Tab>
    Tab* open(std::initializer_list<int> summary)
    {
        // The group's summary comes before the dialog is built, so `prepare()` finds the block's
        // effects already known. The eight numbers stand for the tabs, and the tests set a 1 for
        // the tab they open.
        fake.feed.sceneModuleAnswer(answer_frames::sceneModule(kGroup, summary));
        // Opening again replaces the dialog, so tab pointers from an earlier `open()` must not be
        // used afterwards.
        dialog = std::make_unique<CDlgEffectLightSceneProgram>(fake.context, TimeLineSelection{}, nullptr, effectTabPages());
        dialog->prepare(TimeLineSelection{kMode, kGroup, kPageBlock});
        for (int i = 0; dialog->tabPage(i); ++i)
            if (auto* tab = qobject_cast<Tab*>(dialog->tabPage(i)))
                return tab;
        return nullptr;
    }

    // Frames of `sub` with `action` sent so far.
    QList<QByteArray> sent(std::uint8_t sub, int action)
    {
        // Byte 5 holds the action; in these tests 0 is a read, 1 a write, 2 a preview and 3 the
        // end of a preview.
        QList<QByteArray> out;
        for (const auto& s : fake.sender.sent)
            if (std::uint8_t(s.frame[4]) == sub && std::uint8_t(s.frame[5]) == action)
                out << s.frame;
        return out;
    }

    static QSlider* slider(QWidget* tab, const QString& name)
    {
        for (QSlider* s : tab->findChildren<QSlider*>())
            if (s->accessibleName() == name)
                return s;
        return nullptr;
    }

    static void release(QSlider* s, int value)
    {
        // Setting a value from code does not count as a release, so the signal is emitted by hand,
        // as at the end of a drag.
        s->setValue(value);
        emit s->sliderReleased();
    }

    FakePageContext fake;
    std::unique_ptr<CDlgEffectLightSceneProgram> dialog;
};

TEST_F(TabPages, OnlyAnswersOfThisBlockAndNoReadOlderThanAnEditFillTheTab)
{
    CDlgTab1* tab = open<CDlgTab1>({1, 1, 0, 0, 0, 0, 0, 0});
    ASSERT_NE(tab, nullptr);
    QSlider* speed = slider(tab, QStringLiteral("运行速度"));
    fake.dispatcher.dispatch(answer(0x01, 32, {{13, 10}}));
    EXPECT_EQ(speed->value(), 10);

    // Another block's answer and one of another group change nothing.
    fake.dispatcher.dispatch(answer(0x01, 32, {{13, 77}}, kPageBlock + 1));
    QByteArray otherGroup = answer(0x01, 32, {{13, 78}});
    otherGroup[8] = char(kGroup + 1);
    fake.dispatcher.dispatch(otherGroup);
    EXPECT_EQ(speed->value(), 10);

    // The tab is read again on show; the installer moves the slider before the answer comes:
    // the edit waits for it and goes onto it, so the answer does not put 10 back.
    dialog->editor().selectTab(1);
    dialog->editor().selectTab(0);
    release(speed, 40);
    EXPECT_TRUE(sent(0x01, 1).isEmpty());
    fake.dispatcher.dispatch(answer(0x01, 32, {{13, 10}, {15, 3}}));
    EXPECT_EQ(speed->value(), 40);
    ASSERT_EQ(sent(0x01, 1).size(), 1);
    EXPECT_EQ(std::uint8_t(sent(0x01, 1).last()[13]), 40);
    EXPECT_EQ(std::uint8_t(sent(0x01, 1).last()[15]), 3);  // the rest as answered
    // The key names the sub-command, mode, group, block and step, with 0 for a tab without steps.
    // Writes of the same record share it, so a newer one can take the place of one still waiting.
    EXPECT_EQ(fake.sender.sent.last().supersedeKey, QByteArray("effect-tab/1/3/2/5/0"));
    // An answer to no read, of the record as it was before the write, is not taken either.
    fake.dispatcher.dispatch(answer(0x01, 32, {{13, 10}}));
    EXPECT_EQ(speed->value(), 40);
}

TEST_F(TabPages, TheEditorsRadiosStayApartFromTheTabsEnableRadios)
{
    CDlgTab1* tab = open<CDlgTab1>({1, 0, 0, 0, 0, 0, 0, 1});
    ASSERT_NE(tab, nullptr);
    QRadioButton* graphic = nullptr;
    QRadioButton* manual = nullptr;
    // Only direct children are searched, which keeps the tab's own radios, deeper in the dialog,
    // out of the loop.
    for (QRadioButton* radio : dialog->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
        if (radio->text() == QStringLiteral("图形"))
            graphic = radio;
        if (radio->text() == QStringLiteral("手动"))
            manual = radio;
    }
    ASSERT_TRUE(graphic && manual);
    EXPECT_TRUE(manual->isChecked());
    dialog->editor().chooseGraphic();
    EXPECT_TRUE(graphic->isChecked());
    EXPECT_FALSE(manual->isChecked());
    // An answer that fills the tab's enable radios must leave the choice made in the editor alone;
    // with one shared button group, checking one would uncheck the other.
    fake.dispatcher.dispatch(answer(0x01, 32, {{14, 1}}));
    EXPECT_TRUE(graphic->isChecked());
    EXPECT_FALSE(manual->isChecked());
}

TEST_F(TabPages, TimeDifferenceInSecondsPreviewAndTheMotionStop)
{
    CDlgTab1* tab = open<CDlgTab1>({1, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_NE(tab, nullptr);
    fake.dispatcher.dispatch(answer(0x01, 32, {{13, 30}}));
    QLineEdit* seconds = nullptr;
    // The field is found by its text: the answer left the time difference at zero, which shows as
    // "0.0".
    for (QLineEdit* edit : tab->findChildren<QLineEdit*>())
        if (edit->text() == QStringLiteral("0.0"))
            seconds = edit;
    ASSERT_NE(seconds, nullptr);
    seconds->setText(QStringLiteral("2.5"));
    QTest::keyClick(seconds, Qt::Key_Return);
    EXPECT_EQ(slider(tab, QStringLiteral("时差(秒)"))->value(), 25);
    ASSERT_EQ(sent(0x01, 1).size(), 1);
    // 2.5 seconds are 25 tenths on the slider, 0x0019, and the low byte goes first: 19 00.
    EXPECT_EQ(sent(0x01, 1).last().mid(21, 2), QByteArray::fromHex("1900"));

    tab->previewButton()->click();
    ASSERT_EQ(sent(0x01, 2).size(), 1);
    // The preview carries the same settings, bytes 12 to 22, as the write before it.
    EXPECT_EQ(sent(0x01, 2).last().mid(12, 11), sent(0x01, 1).last().mid(12, 11));
    tab->stopPreviewButton()->click();
    ASSERT_EQ(sent(0x01, 3).size(), 1);
    // Ending the preview sends bytes 10 to 30 as zeros, which also blanks the settings.
    EXPECT_EQ(sent(0x01, 3).last().mid(10, 21), QByteArray(21, '\0'));
    EXPECT_EQ(sent(0x01, 1).size(), 1);  // neither preview is a write
}

TEST_F(TabPages, OfflineEveryControlSaysWhy)
{
    CDlgTab1* tab = open<CDlgTab1>({1, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_NE(tab, nullptr);
    fake.status.setConnected(false);
    QSlider* speed = slider(tab, QStringLiteral("运行速度"));
    EXPECT_FALSE(speed->isEnabled());
    EXPECT_EQ(speed->toolTip(), QStringLiteral("请先连接控制器。"));
    EXPECT_FALSE(tab->previewButton()->isEnabled());
    EXPECT_FALSE(tab->figureCombo()->isEnabled());
    EXPECT_FALSE(tab->figureButton()->isEnabled());
    EXPECT_EQ(tab->figureButton()->toolTip(), QStringLiteral("请先连接控制器。"));
    // Connecting again has to bring the controls back without reopening the tab or a new answer.
    fake.status.connectAs(kPageModel);
    EXPECT_TRUE(speed->isEnabled());
    EXPECT_TRUE(tab->previewButton()->isEnabled());
    EXPECT_TRUE(tab->figureButton()->isEnabled());
}

TEST_F(TabPages, ATotalBelowTheCurrentStepGoesOntoStepOneOnceItHasCome)
{
    CDlgTab8* tab = open<CDlgTab8>({0, 0, 0, 0, 0, 0, 0, 1});
    ASSERT_NE(tab, nullptr);
    // In this record byte 12 is the step, 13 the total of steps, 14 the number of channels, 15 the
    // editor's state, and channel values start at 22.
    fake.dispatcher.dispatch(answer(0x0B, 64, {{12, 1}, {13, 10}, {14, 8}, {15, 1}, {22, 5}}));
    tab->stepCombo()->setCurrentIndex(8);
    // Index 8 is step 9. `setCurrentIndex()` does not emit `activated`, the signal of a user's
    // choice, so the test emits it.
    emit tab->stepCombo()->activated(8);
    ASSERT_EQ(tab->currentStep(), 9);
    fake.dispatcher.dispatch(answer(0x0B, 64, {{12, 9}, {13, 10}, {14, 8}, {15, 1}, {22, 99}}));
    EXPECT_EQ(tab->copyCombo()->count(), 4);  // 6, 7, 8, 10
    fake.sender.sent.clear();

    // Index 5 is a total of 6, so the current step 9 no longer exists and the tab has to fall back
    // to step 1.
    tab->totalCombo()->setCurrentIndex(5);
    emit tab->totalCombo()->activated(5);
    EXPECT_EQ(tab->currentStep(), 1);
    EXPECT_EQ(tab->stepCombo()->count(), 6);
    EXPECT_TRUE(sent(0x0B, 1).isEmpty());  // step 1 is asked for first
    ASSERT_EQ(sent(0x0B, 0).size(), 1);
    EXPECT_EQ(std::uint8_t(sent(0x0B, 0).last()[12]), 1);
    // The write waits for this answer. Sent earlier, it would have put step 9's channels, with 99
    // in the first, into step 1.
    fake.dispatcher.dispatch(answer(0x0B, 64, {{12, 1}, {13, 10}, {14, 8}, {15, 1}, {22, 5}}));
    ASSERT_EQ(sent(0x0B, 1).size(), 1);
    const QByteArray written = sent(0x0B, 1).last();
    // Step 1 and the new total of 6, although the answer just taken still said 10.
    EXPECT_EQ(written.mid(12, 2), QByteArray::fromHex("0106"));
    EXPECT_EQ(std::uint8_t(written[15]), 1);  // the editor's manual state
    EXPECT_EQ(std::uint8_t(written[22]), 5);  // step 1's channels, not step 9's
}

}  // namespace

namespace {

TEST_F(TabPages, CustomPointsAreReadFirstAndWrittenWithinTheirRange)
{
    ASSERT_NE(open<CDlgTab1>({1, 0, 0, 0, 0, 0, 0, 0}), nullptr);
    fake.sender.sent.clear();
    // Building the window already sends the read, and OK stays disabled until the answer has
    // filled the fields.
    CDlgTab1CustomPoints points(fake.context, dialog->editor(), EffectBlockKey{kMode, kGroup, kPageBlock}, nullptr);
    ASSERT_EQ(sent(0xA9, 0).size(), 1);
    EXPECT_EQ(sent(0xA9, 0).last().left(9), QByteArray::fromHex("FA 1E 61 B3 A9 00 03 02 05"));
    EXPECT_FALSE(points.okButton()->isEnabled());

    QByteArray in(30, '\0');
    // Byte 11 selects glide, and bytes 12 to 15 are the two points, 10/20 and 250/128.
    const int head[] = {0xFD, 30, 0x61, kPageModel, 0xA9, 0, kMode, kGroup, kPageBlock, 0, 0, 1, 10, 20, 250, 128};
    for (int i = 0; i < int(std::size(head)); ++i)
        in[i] = char(head[i]);
    in[29] = char(controller_protocol::checksum(in, 29));
    fake.dispatcher.dispatch(in);
    EXPECT_TRUE(points.glideButton()->isChecked());
    EXPECT_EQ(points.pointEdit(2, false)->text(), QStringLiteral("250"));
    ASSERT_TRUE(points.okButton()->isEnabled());

    points.pointEdit(1, false)->setText(QStringLiteral("300"));
    points.pointEdit(1, true)->setText(QStringLiteral("-5"));
    // Enter writes the values limited to one byte: 300 becomes 255 (FF) and -5 becomes 0, while
    // the second point goes back as it was read, 250/128 (FA 80).
    QTest::keyClick(points.pointEdit(1, false), Qt::Key_Return);
    ASSERT_EQ(sent(0xA9, 1).size(), 1);
    EXPECT_EQ(sent(0xA9, 1).last().mid(6, 10), QByteArray::fromHex("03 02 05 00 00 01 FF 00 FA 80"));
}

}  // namespace

namespace {

// A drag: pressed, moved step by step, released.
void drag(QSlider* slider, int to)
{
    // Holding the slider down marks the value changes that follow as part of a drag;
    // `setSliderDown(false)` emits `sliderReleased`, which is when the write is expected.
    slider->setSliderDown(true);
    // Single steps up or down, as a hand would cause them: from 10 to 200 that is 190 value
    // changes, which must still end in one write.
    for (int value = slider->value(); value != to; value += to > value ? 1 : -1)
        slider->setValue(value);
    slider->setValue(to);
    slider->setSliderDown(false);
}

TEST_F(TabPages, EveryOtherControlSliderAndStripChannelDragsIntoOneWrite)
{
    CDlgTab7* other = open<CDlgTab7>({0, 0, 0, 0, 0, 0, 1, 0});
    ASSERT_NE(other, nullptr);
    QByteArray everything = answer(0x0A, 64, {{47, 10}, {48, 10}});
    for (int k = 0; k < 7; ++k)
        everything[40 + k] = 1;
    // The seven bytes were changed after `answer()` had computed the checksum, so it is computed
    // again over the first 63 bytes.
    everything[63] = char(controller_protocol::checksum(everything, 63));
    fake.dispatcher.dispatch(everything);
    for (int i = 0; i < CDlgTab7::kSliders; ++i) {
        SCOPED_TRACE(i);
        // Cleared for each slider, so the count below covers this drag alone.
        fake.sender.sent.clear();
        drag(other->channelSlider(i), 200);
        ASSERT_EQ(fake.sender.sent.size(), 1);
        // The sliders lie in the record in their own order from byte 13, so slider 0 is byte 13
        // and slider 1 byte 14.
        EXPECT_EQ(std::uint8_t(fake.sender.sent[0].frame[13 + i]), 200);
        EXPECT_EQ(fake.sender.sent[0].supersedeKey, QByteArray("effect-tab/10/3/2/5/0"));
        EXPECT_EQ(other->channelEdit(i)->text(), QStringLiteral("200"));
    }

    // This replaces the dialog, and `other` with it.
    CDlgTab8* manual = open<CDlgTab8>({0, 0, 0, 0, 0, 0, 0, 1});
    ASSERT_NE(manual, nullptr);
    fake.dispatcher.dispatch(answer(0x0B, 64, {{12, 1}, {13, 4}, {14, 32}, {15, 1}}));
    // Strip channels count from 1, so channel 1 is byte 22 and channel 32 is byte 53.
    for (int k = 1; k <= 32; ++k) {
        SCOPED_TRACE(k);
        fake.sender.sent.clear();
        drag(manual->strip()->slider(k), 90);
        ASSERT_EQ(fake.sender.sent.size(), 1);
        EXPECT_EQ(std::uint8_t(fake.sender.sent[0].frame[21 + k]), 90);
        // The last part of the key is the step here, so waiting writes of different steps do not
        // replace each other.
        EXPECT_EQ(fake.sender.sent[0].supersedeKey, QByteArray("effect-tab/11/3/2/5/1"));
    }
}

}  // namespace

namespace {

TEST_F(TabPages, AStrayWheelMovesNoSliderWithoutTheFocus)
{
    CDlgTab7* other = open<CDlgTab7>({0, 0, 0, 0, 0, 0, 1, 0});
    ASSERT_NE(other, nullptr);
    dialog->show();
    QSlider* iris = other->channelSlider(0);
    iris->setValue(100);
    // One wheel notch upwards, an angle of 120, sent straight to the slider while it does not have
    // the focus.
    QWheelEvent wheel(QPointF(5, 5), iris->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(iris, &wheel);
    EXPECT_EQ(iris->value(), 100);
    // Reads sent on opening are allowed; the last frame just must not be a write.
    EXPECT_TRUE(fake.sender.sent.isEmpty() || std::uint8_t(fake.sender.sent.last().frame[5]) != 1);
}

}  // namespace
