/*
 * Drives the air conditioner page through its widgets and checks both directions of its traffic:
 * which frame a control sends, and what a controller's answer shows. The fixture builds the page
 * on a fake context whose sender records frames, whose status plays the connection and whose
 * dispatcher takes answer bytes. Writing controls are disabled until a connection exists, so a
 * test that expects frames calls connect() first. Byte 4 of a sent frame tells settings (2) from
 * control (1), and byte 5 a write (1) from a read (0).
 */
#include "vantor/room/dlg_air_conditioner_program.h"

#include "fake_page_context.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/room/exhaust_fan_picture.h"
#include "hex_text.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// QByteArray holds plain char, which is signed on many platforms, so a byte of 200 could read as
// -56; the cast keeps comparisons above 127 correct. The index must lie inside the array.
std::uint8_t at(const QByteArray& bytes, int index)
{
    return std::uint8_t(bytes.at(index));
}

class AirConditionerPageTest : public ::testing::Test {
protected:
    AirConditionerPageTest()
        : page(static_cast<CDlgAirConditionerProgram*>(makeAirConditionerProgramPage(fakes.context, nullptr)))
    {
        page->show();
    }

    // The 0xB3 given here comes back as byte 3 of the frames the page sends.
    void connect() { fakes.status.connectAs(0xB3); }
    QList<RecordingFrameSender::Sent>& sent() { return fakes.sender.sent; }
    QByteArray lastSent() { return sent().isEmpty() ? QByteArray() : sent().last().frame; }

    // Declared before page because the constructor builds page from fakes.context; members are
    // destroyed in reverse order, so the page goes while its context still exists.
    FakePageContext fakes;
    std::unique_ptr<CDlgAirConditionerProgram> page;
};

TEST_F(AirConditionerPageTest, StartsOnCoolingSpeedOneAndTheFirstItems)
{
    EXPECT_TRUE(page->modeRadio(0)->isChecked());
    EXPECT_TRUE(page->fanSpeedRadio(0)->isChecked());
    EXPECT_EQ(page->setTemperatureCombo()->currentText(), QStringLiteral("12"));
    EXPECT_EQ(page->roomTemperatureText()->text(), QStringLiteral("当前温度："));
    EXPECT_EQ(page->fanTypeCombo()->currentText(), QStringLiteral("单线阀"));
    EXPECT_EQ(page->centralModeCombo()->currentText(), QStringLiteral("1(格力Z4835)"));
    EXPECT_EQ(page->centralModeCombo()->count(), 255);
    EXPECT_EQ(page->addressCombo()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(page->defaultSetTemperatureCombo()->currentText(), QStringLiteral("12"));
    // Index -1 is a combo with nothing chosen: these defaults start blank, unlike the default set
    // temperature, which starts on its first item.
    for (QComboBox* unselected : {page->defaultModeCombo(), page->defaultFanSpeedCombo(),
                                  page->defaultCurrentTemperatureCombo(), page->defaultExhaustCombo()})
        EXPECT_EQ(unselected->currentIndex(), -1) << unselected->objectName().toStdString();
    EXPECT_FALSE(page->defaultsOnRadio()->isChecked());
    EXPECT_FALSE(page->defaultsOffRadio()->isChecked());
    EXPECT_FALSE(page->exhaustPicture()->isRunning());
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(AirConditionerPageTest, WritingControlsWaitForAController)
{
    QWidget* writers[] = {page->modeRadio(1), page->fanSpeedRadio(4), page->setTemperatureCombo(),
                          page->exhaustButton(), page->fanTypeCombo(), page->centralModeCombo(),
                          page->addressCombo(), page->unitSensorRadio(), page->defaultsOnRadio(),
                          page->defaultExhaustCombo(), page->factoryButton(), page->readButton()};
    for (QWidget* w : writers) {
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_EQ(w->toolTip(), QStringLiteral("请先连接控制器。")) << w->objectName().toStdString();
    }
    connect();
    for (QWidget* w : writers) {
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(w->toolTip().isEmpty()) << w->objectName().toStdString();
    }
}

TEST_F(AirConditionerPageTest, ControlsSendTheirOneField)
{
    connect();
    QTest::mouseClick(page->modeRadio(1), Qt::LeftButton);  // "制热"
    ASSERT_EQ(sent().size(), 1);
    // The last byte is the low byte of the sum of those before it: they add up to 658, and 658 -
    // 512 = 146 = 0x92. The second byte, 0x14, is the frame's length of 20.
    EXPECT_EQ(lastSent(), hexText("FA 14 63 B3 01 01 01 00 6B 00 00 00 00 00 00 00 00 00 00 92"));

    // Emitting activated() stands for a user's choice but leaves the combo's own index alone, so
    // the value has to come from the argument. Entry 23 is sent as 24 and entry 254 as 255, as
    // these lists start at 1; temperature entry 15 is sent as 12 + 15 = 27.
    page->centralModeCombo()->activated(23);  // "24(海信485-集控盒B541)"
    EXPECT_EQ(lastSent(), hexText("FA 14 63 B3 02 01 FF 02 00 00 18 00 00 00 00 00 00 00 00 40"));
    page->centralModeCombo()->activated(199);  // "200"
    EXPECT_EQ(at(lastSent(), 10), 200);
    page->addressCombo()->activated(254);
    EXPECT_EQ(at(lastSent(), 12), 255);
    page->setTemperatureCombo()->activated(15);
    EXPECT_EQ(at(lastSent(), 4), 1);
    EXPECT_EQ(at(lastSent(), 11), 27);
    EXPECT_EQ(sent().size(), 5);
}

TEST_F(AirConditionerPageTest, ShowingAndReadingAskSettingsThenControl)
{
    connect();
    page->onShownByRibbon();
    QTest::mouseClick(page->readButton(), Qt::LeftButton);
    // Two requests come from being shown and two from the button, each pair in the same order.
    ASSERT_EQ(sent().size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(at(sent()[i].frame, 4), i % 2 == 0 ? 2 : 1);
        EXPECT_EQ(at(sent()[i].frame, 5), 0) << "a read";
    }
}

TEST_F(AirConditionerPageTest, AnswersShowWithoutBeingWrittenBack)
{
    connect();
    fakes.dispatcher.dispatch(
        answer_frames::sealed({0xFD, 0x14, 0x63, 0xB3, 0x02, 0, 0xFF, 0x02, 3, 2, 24, 2, 9, 0x6C, 0x8D, 30, 20, 0x50}, 20));
    // 0x6B is the heating code also seen in the write test, 0x8E selects fan speed radio 4, 0x1B
    // is the room's 27 and 0x16 the set temperature 22.
    fakes.dispatcher.dispatch(hexText("CA 01 00 6B 8E 1B 16 50 B9"));
    EXPECT_EQ(page->fanTypeCombo()->currentText(), QStringLiteral("双水管"));
    EXPECT_TRUE(page->defaultsOffRadio()->isChecked());
    EXPECT_EQ(page->centralModeCombo()->currentText(), QStringLiteral("24(海信485-集控盒B541)"));
    EXPECT_TRUE(page->unitSensorRadio()->isChecked());
    EXPECT_EQ(page->addressCombo()->currentText(), QStringLiteral("9"));
    EXPECT_EQ(page->defaultModeCombo()->currentText(), QStringLiteral("送风"));
    EXPECT_EQ(page->defaultFanSpeedCombo()->currentText(), QStringLiteral("自动"));
    EXPECT_EQ(page->defaultSetTemperatureCombo()->currentText(), QStringLiteral("30"));
    EXPECT_EQ(page->defaultCurrentTemperatureCombo()->currentText(), QStringLiteral("20"));
    EXPECT_EQ(page->defaultExhaustCombo()->currentText(), QStringLiteral("开"));

    EXPECT_TRUE(page->modeRadio(1)->isChecked());
    EXPECT_FALSE(page->modeRadio(0)->isChecked());
    EXPECT_TRUE(page->fanSpeedRadio(4)->isChecked());
    EXPECT_EQ(page->setTemperatureCombo()->currentText(), QStringLiteral("22"));
    EXPECT_EQ(page->roomTemperatureText()->text(), QStringLiteral("当前温度: 27"));
    EXPECT_TRUE(page->exhaustPicture()->isRunning());
    EXPECT_TRUE(sent().isEmpty());

    // Differs from the answer above in one byte, 0x51 for 0x50, which stops the exhaust picture.
    fakes.dispatcher.dispatch(hexText("CA 01 00 6B 8E 1B 16 51 B9"));
    EXPECT_FALSE(page->exhaustPicture()->isRunning());
}

TEST_F(AirConditionerPageTest, FactoryRestoreAsksFirstStartingOnNo)
{
    connect();
    // One answer per question, used in order: the first click is declined, the second accepted.
    fakes.prompts.answers = {false, true};
    QTest::mouseClick(page->factoryButton(), Qt::LeftButton);
    EXPECT_TRUE(sent().isEmpty()) << "declined";
    ASSERT_EQ(fakes.prompts.preselections.size(), 1u);
    EXPECT_EQ(fakes.prompts.preselections.front(), UserPrompts::Preselected::No);

    QTest::mouseClick(page->factoryButton(), Qt::LeftButton);
    EXPECT_EQ(lastSent(), hexText("FA 14 63 B3 02 01 FF 02 00 03 00 00 00 00 00 00 00 00 00 2B"));
}

}  // namespace
