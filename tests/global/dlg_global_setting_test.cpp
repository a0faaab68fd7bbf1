#include "vantor/global/dlg_global_setting.h"
#include "vantor/global/dlg_global_setting_channel_testing.h"
#include "vantor/global/dlg_global_setting_effect_light_test.h"

#include "answer_frames.h"
#include "fake_page_context.h"

#include "controls/my_color_button.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using answer_frames::sealed;

namespace {

class GlobalPageTest : public ::testing::Test {
protected:
    GlobalPageTest() : page(*static_cast<CDlgGlobalSetting*>(makeGlobalSettingPage(fakes.context, nullptr)))
    {
        page.show();
    }
    ~GlobalPageTest() override { delete &page; }

    void connectAndShow()
    {
        fakes.status.connectAs(0xB3);
        page.onShownByRibbon();
        fakes.dispatcher.dispatch(sealed({0xFD, 0x14, 0x64, 0xB3, 0x03, 0, 0x96, 2, 30, 40, 0, 1, 0xFF}, 20));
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
    EXPECT_EQ(sender.sent.first().frame.mid(5, 8).toHex(' '), "01 96 03 1e 28 00 01 ff");
}

TEST_F(GlobalPageTest, DeviceInformationLinesShowAndEmptyWhenThePageIsShownAgain)
{
    connectAndShow();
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
    EXPECT_FALSE(page.dimmingButton()->isEnabled());
    EXPECT_EQ(page.ambientOnButton()->toolTip(), QStringLiteral("请先连接控制器。"));
    EXPECT_EQ(page.dimmingButton()->toolTip(), QStringLiteral("请先连接控制器。"));
    fakes.status.connectAs(0xB3);
    EXPECT_TRUE(page.settingCombo(GlobalSettings::Rate)->isEnabled());
    EXPECT_TRUE(page.ambientOnButton()->isEnabled());
    EXPECT_TRUE(page.dimmingButton()->isEnabled());
    // Not offered yet, and saying so whatever the link does.
    EXPECT_FALSE(page.channelTestButton()->isEnabled());
}

TEST_F(GlobalPageTest, GroupTestShowsEnabledGroupsByNameAndSendsTheNewState)
{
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

    dialog.groupButton(5)->click();
    EXPECT_EQ(dialog.groupButton(5)->faceColor(), QColor::fromRgb(CDlgGlobalSettingEffectLightTest::kOffFace));
    ASSERT_EQ(sender.sent.size(), 1);
    EXPECT_EQ(sender.sent.last().frame.mid(6, 3).toHex(' '), "02 05 00");
    dialog.allOnButton()->click();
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
    dialog.pageButton(26)->click();
    EXPECT_EQ(dialog.numberLabel(0)->text(), QStringLiteral("501"));
    EXPECT_EQ(dialog.numberLabel(11)->text(), QStringLiteral("512"));
    EXPECT_TRUE(dialog.slider(12)->isHidden());
    EXPECT_FALSE(dialog.slider(11)->isHidden());
    EXPECT_EQ(dialog.pageButton(26)->faceColor(), QColor::fromRgb(CMyColorButton::kSelectedFace));

    QByteArray answer = sealed({0xFD, 0x40, 0x64, 0xB3, 0xF6, 0, 0, 0x11, 0, 0, 0, 26}, 64);
    answer[22 + 4] = char(200);
    fakes.dispatcher.dispatch(sealed(answer.left(63), 64));
    EXPECT_EQ(dialog.slider(4)->value(), 200);
    EXPECT_EQ(dialog.valueEdit(4)->text(), QStringLiteral("200"));

    sender.sent.clear();
    dialog.valueEdit(0)->setText(QStringLiteral("17"));
    QTest::keyClick(dialog.valueEdit(0), Qt::Key_Return);
    ASSERT_EQ(sender.sent.size(), 1);
    const QByteArray write = sender.sent.first().frame;
    EXPECT_EQ(quint8(write[11]), 26);
    EXPECT_EQ(quint8(write[22]), 17);
    EXPECT_EQ(quint8(write[26]), 200);
    EXPECT_EQ(dialog.slider(0)->value(), 17);
    dialog.close();
}

}  // namespace
