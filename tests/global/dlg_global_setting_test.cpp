/*
 * Works the global settings page and its dialogs as a user would, with a fake page context in
 * place of a controller. Controller answers are built as sealed byte frames and pushed through the
 * fake dispatcher, and whatever the widgets send is recorded in sender.sent. A test usually
 * connects, shows the page, feeds it a settings answer and clears the recorder. It then clicks or
 * types, and compares single frame bytes with the widget state.
 */
#include "vantor/global/dlg_global_setting.h"
#include "vantor/global/dlg_global_setting_channel_testing.h"
#include "vantor/global/dlg_global_setting_effect_light_test.h"
#include "vantor/global/dlg_global_setting_effect_light_test2.h"
#include "vantor/strip/dlg_sound_control_tab8_scroll.h"

#include "answer_frames.h"
#include "fake_page_context.h"

#include "controls/my_color_button.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using answer_frames::sealed;

namespace {

// The page is built from fakes.context, so fakes has to stay declared ahead of it.
class GlobalPageTest : public ::testing::Test {
protected:
    GlobalPageTest() : page(*static_cast<CDlgGlobalSetting*>(makeGlobalSettingPage(fakes.context, nullptr)))
    {
        page.show();
    }
    // The page was made without a parent, so the fixture deletes it. This body runs before the
    // members are destroyed, so fakes is still alive while the page goes.
    ~GlobalPageTest() override { delete &page; }

    void connectAndShow()
    {
        fakes.status.connectAs(0xB3);
        page.onShownByRibbon();
        // Bytes 6 to 11 carry the six settings: rate code 0x96, protocol 2, byte interval 30,
        // frame interval 40, then the two modes 0 and 1. The protocol byte is one more than the
        // combo index, so 2 selects entry 1, "S Y".
        fakes.dispatcher.dispatch(sealed({0xFD, 0x14, 0x64, 0xB3, 0x03, 0, 0x96, 2, 30, 40, 0, 1, 0xFF}, 20));
        // Showing the page sends requests of its own. Dropping them lets a test count just the
        // frames its own actions cause.
        sender.sent.clear();
    }

    FakePageContext fakes;
    RecordingFrameSender& sender = fakes.sender;
    CDlgGlobalSetting& page;
};

TEST_F(GlobalPageTest, TheControllersSettingsShowAndAChangeSendsAllSix)
{
    connectAndShow();
    EXPECT_EQ(page.settingCombo(GlobalSettings::Protocol)->currentText(), QStringLiteral("S Y"));
    EXPECT_EQ(page.settingCombo(GlobalSettings::FrameInterval)->currentText(), QStringLiteral("40"));
    EXPECT_EQ(page.settingCombo(GlobalSettings::ShakeScene2)->currentText(), QStringLiteral("循环"));
    EXPECT_TRUE(sender.sent.isEmpty()) << "showing an answer writes nothing back";

    page.settingCombo(GlobalSettings::Protocol)->setCurrentIndex(2);
    ASSERT_EQ(sender.sent.size(), 1);
    // One changed combo sends the whole record: index 2 becomes protocol byte 03, while 30 (1e),
    // 40 (28) and the modes come back as the controller reported them.
    EXPECT_EQ(sender.sent.first().frame.mid(5, 8).toHex(' '), "01 96 03 1e 28 00 01 ff");
}

TEST_F(GlobalPageTest, DeviceInformationLinesShowAndEmptyWhenThePageIsShownAgain)
{
    connectAndShow();
    // Byte 4 is the line number, byte 5 the text length, and the text starts at byte 6.
    fakes.dispatcher.dispatch(sealed({0xFD, 0x5A, 0xDB, 0xB3, 3, 4, 'R', 'X', '-', '3'}, 90));
    EXPECT_EQ(page.informationLine(3)->text(), QStringLiteral("RX-3"));
    page.onShownByRibbon();
    EXPECT_TRUE(page.informationLine(3)->text().isEmpty());
}

TEST_F(GlobalPageTest, WithoutAControllerNothingThatSendsIsUsable)
{
    EXPECT_FALSE(page.settingCombo(GlobalSettings::Rate)->isEnabled());
    EXPECT_FALSE(page.ambientOnButton()->isEnabled());
    EXPECT_FALSE(page.dmxTestButton()->isEnabled());
    EXPECT_FALSE(page.channelTestButton()->isEnabled());
    EXPECT_FALSE(page.dimmingButton()->isEnabled());
    EXPECT_EQ(page.ambientOnButton()->toolTip(), QStringLiteral("请先连接控制器。"));
    EXPECT_EQ(page.channelTestButton()->toolTip(), QStringLiteral("请先连接控制器。"));
    EXPECT_EQ(page.dimmingButton()->toolTip(), QStringLiteral("请先连接控制器。"));
    // The status change alone has to enable the controls; the page is not shown again in between.
    fakes.status.connectAs(0xB3);
    EXPECT_TRUE(page.settingCombo(GlobalSettings::Rate)->isEnabled());
    EXPECT_TRUE(page.ambientOnButton()->isEnabled());
    EXPECT_TRUE(page.channelTestButton()->isEnabled());
    EXPECT_TRUE(page.dimmingButton()->isEnabled());
}

TEST_F(GlobalPageTest, GroupTestShowsEnabledGroupsByNameAndSendsTheNewState)
{
    // Three kinds of group: 2 has a name, 5 has none and falls back to its number, 6 is reported
    // as disabled. Group 1 is never reported, and like group 6 it must get no button.
    fakes.reportGroup(2, true, QStringLiteral("吧台"));
    fakes.reportGroup(5, true);
    fakes.reportGroup(6, false);
    connectAndShow();
    CDlgGlobalSettingEffectLightTest& dialog = *page.groupTestDialog();
    dialog.prepare();
    ASSERT_NE(dialog.groupButton(2), nullptr);
    ASSERT_NE(dialog.groupButton(5), nullptr);
    EXPECT_EQ(dialog.groupButton(6), nullptr);
    EXPECT_EQ(dialog.groupButton(1), nullptr);
    EXPECT_EQ(dialog.groupButton(2)->text(), QStringLiteral("吧台"));
    EXPECT_EQ(dialog.groupButton(5)->text(), QStringLiteral("组5"));
    EXPECT_EQ(dialog.groupButton(5)->faceColor(), QColor::fromRgb(CDlgGlobalSettingEffectLightTest::kOnFace));

    // A group starts out as on, so the first click switches it off: kind 02, group 05, state 00.
    dialog.groupButton(5)->click();
    EXPECT_EQ(dialog.groupButton(5)->faceColor(), QColor::fromRgb(CDlgGlobalSettingEffectLightTest::kOffFace));
    ASSERT_EQ(sender.sent.size(), 1);
    EXPECT_EQ(sender.sent.last().frame.mid(6, 3).toHex(' '), "02 05 00");
    dialog.allOnButton()->click();
    // Group number 00 stands for all groups. The single frame must also bring group 5, switched
    // off above, back to on in the dialog.
    EXPECT_EQ(sender.sent.last().frame.mid(6, 3).toHex(' '), "02 00 01");
    EXPECT_TRUE(dialog.groupOn(5));
}

TEST_F(GlobalPageTest, DmxTestLastPageShowsChannels501To512AndWritesTwelve)
{
    connectAndShow();
    CDlgGlobalSettingChannelTesting& dialog = *page.dmxTestDialog();
    dialog.show();
    dialog.prepare();
    EXPECT_EQ(dialog.numberLabel(0)->text(), QStringLiteral("01"));
    // Pages hold 20 channels, so 25 full pages end at 500 and page 26 has only 501 to 512. Indexes
    // count from 0 here: slider 11 is channel 512, and slider 12 has no channel left.
    dialog.pageButton(26)->click();
    EXPECT_EQ(dialog.numberLabel(0)->text(), QStringLiteral("501"));
    EXPECT_EQ(dialog.numberLabel(11)->text(), QStringLiteral("512"));
    EXPECT_TRUE(dialog.slider(12)->isHidden());
    EXPECT_FALSE(dialog.slider(11)->isHidden());
    EXPECT_EQ(dialog.pageButton(26)->faceColor(), QColor::fromRgb(CMyColorButton::kSelectedFace));

    QByteArray answer = sealed({0xFD, 0x40, 0x64, 0xB3, 0xF6, 0, 0, 0x11, 0, 0, 0, 26}, 64);
    // Values start at byte 22, so index 4 is channel 505. The edit makes the checksum stale, hence
    // the second sealing over the first 63 bytes.
    answer[22 + 4] = char(200);
    fakes.dispatcher.dispatch(sealed(answer.left(63), 64));
    EXPECT_EQ(dialog.slider(4)->value(), 200);
    EXPECT_EQ(dialog.valueEdit(4)->text(), QStringLiteral("200"));

    sender.sent.clear();
    dialog.valueEdit(0)->setText(QStringLiteral("17"));
    // Setting the text by code sends nothing; the Return key commits the value.
    QTest::keyClick(dialog.valueEdit(0), Qt::Key_Return);
    ASSERT_EQ(sender.sent.size(), 1);
    const QByteArray write = sender.sent.first().frame;
    EXPECT_EQ(quint8(write[11]), 26);
    EXPECT_EQ(quint8(write[22]), 17);
    // A write carries the whole page, so the 200 received for index 4 must go out again beside the
    // new 17. Otherwise an edit of one channel would reset its neighbours.
    EXPECT_EQ(quint8(write[26]), 200);
    EXPECT_EQ(dialog.slider(0)->value(), 17);
    dialog.close();
}

TEST_F(GlobalPageTest, ChannelTestShowsTheSlotsChannelsByItsCountAndWritesThoseOnly)
{
    connectAndShow();
    CDlgGlobalSettingEffectLightTest2& dialog = *page.channelTestDialog();
    dialog.show();
    dialog.prepare();
    CDlgSoundControlTab8Scroll& strip = *dialog.strip();
    EXPECT_FALSE(strip.slider(1)->isEnabled()) << "no slot, no channel";
    EXPECT_EQ(strip.typeLabel(1)->text(), QStringLiteral("未知"));
    EXPECT_TRUE(sender.sent.isEmpty());
    EXPECT_EQ(strip.scrollBar()->maximum(), 6);

    dialog.slotButton(4)->click();
    EXPECT_EQ(dialog.slotButton(4)->faceColor(), QColor::fromRgb(CMyColorButton::kSelectedFace));
    EXPECT_EQ(dialog.slotButton(3)->faceColor(), QColor::fromRgb(CMyColorButton::kUnselectedFace));
    // Byte 11 holds the slot and byte 14 its channel count. All 32 values are filled in whatever
    // the count, so the test can tell whether the strip obeys the count or just shows every byte.
    const auto answer = [](int slot, int count) {
        QByteArray frame = sealed({0xFD, 0x40, 0x64, 0xB3, 0x06, 0, 0, 0x11, 0, 0, 0, slot, 0, 0, count}, 64);
        for (int i = 0; i < 32; ++i)
            frame[22 + i] = char(100 + i);
        return sealed(frame.left(63), 64);
    };
    fakes.dispatcher.dispatch(answer(5, 8));
    EXPECT_FALSE(strip.slider(1)->isEnabled()) << "an answer for another slot";
    fakes.dispatcher.dispatch(answer(4, 3));
    // Strip columns count from 1. With a count of 3, columns 4 and 32 must show 0 although the
    // frame carries 103 and 131 for them.
    const struct {
        int k;
        bool enabled;
        QString value, name;
    } columns[] = {{1, true, "100", "图案盘自转"}, {2, true, "101", "图案"}, {3, true, "102", "图案盘自转"},
                   {4, false, "0", "未知"}, {32, false, "0", "未知"}};
    for (const auto& c : columns) {
        EXPECT_EQ(strip.slider(c.k)->isEnabled(), c.enabled) << c.k;
        EXPECT_EQ(strip.valueEdit(c.k)->text(), c.value) << c.k;
        EXPECT_EQ(strip.typeLabel(c.k)->text(), c.name) << c.k;
    }

    sender.sent.clear();
    strip.valueEdit(2)->setText(QStringLiteral("7"));
    QTest::keyClick(strip.valueEdit(2), Qt::Key_Return);
    ASSERT_EQ(sender.sent.size(), 1);
    // Channels 1 and 3 keep 100 (64) and 102 (66) around the new 7. The fourth byte is 00, not the
    // 103 that was received beyond the count.
    EXPECT_EQ(sender.sent[0].frame.mid(22, 4).toHex(' '), "64 07 66 00");

    fakes.dispatcher.dispatch(answer(4, 0));
    sender.sent.clear();
    // The arguments choose the slot alone rather than all slots, and full rather than clear. A
    // slot that reported no channels can still be filled.
    dialog.fillButton(false, true)->click();
    ASSERT_EQ(sender.sent.size(), 2);
    EXPECT_EQ(quint8(sender.sent[0].frame[4]), 0x07);
    EXPECT_EQ(quint8(sender.sent[1].frame[4]), 0x06) << "the fill is followed by a read";
    fakes.dispatcher.dispatch(answer(4, 0));
    EXPECT_FALSE(strip.slider(1)->isEnabled()) << "a count of 0 leaves no channel";
    EXPECT_EQ(strip.typeLabel(1)->text(), QStringLiteral("未知"));
    dialog.close();
}

}  // namespace
