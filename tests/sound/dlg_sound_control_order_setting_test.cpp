// The order editor on hand-fed answers.
#include "vantor/sound/dlg_sound_control_order_setting.h"

#include "fake_page_context.h"
#include "vantor/sound/sound_order.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using answer_frames::sealed;

namespace {

constexpr std::uint8_t kModel = 0xB3;

class OrderEditorTest : public ::testing::Test {
protected:
    // Sets up the three kinds of group the tests rely on: enabled with a name (2), disabled (5)
    // and enabled without a name (7). The connection and the groups come before the editor, whose
    // `start` already sends the read for mode 2, slice 4.
    OrderEditorTest()
    {
        fake.status.connectAs(kModel);
        fake.reportGroup(2, true, QStringLiteral("舞台"));
        fake.reportGroup(5, false);
        fake.reportGroup(7, true);
        editor = std::make_unique<CDlgSoundControlOrderSetting>(fake.context, 2, 4);
        editor->start();
    }

    // Delivers the controller's answer for mode 2, slice 4, the pair the editor was opened for.
    // Each pair in `at` is a byte position in the frame and its value.
    void answer(std::initializer_list<std::pair<int, int>> at)
    {
        fake.dispatcher.dispatch(sealed({0xFD, 64, 0x62, kModel, 0x0C, 0, 1, 2, 4, 10}, 64, at));
    }
    QByteArray lastWrite() const
    {
        return fake.sender.sent.isEmpty() ? QByteArray() : fake.sender.sent.last().frame;
    }

    FakePageContext fake;
    std::unique_ptr<CDlgSoundControlOrderSetting> editor;
};

TEST_F(OrderEditorTest, OpeningReadsTheSliceAndCaptionsIt)
{
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("声控时序设置-模式2-时间片4"));
    ASSERT_EQ(fake.sender.sent.size(), 1);
    EXPECT_EQ(fake.sender.sent[0].frame, sound_order::readFrame(kModel, 2, 4));
}

TEST_F(OrderEditorTest, ModeBytesShowTheirListsAndSpeeds)
{
    struct Case {
        int at;
        int value;
        QComboBox* (CDlgSoundControlOrderSetting::*mode)() const;
        QComboBox* (CDlgSoundControlOrderSetting::*speed)() const;
        QString modeText;
        bool speedShown;
        QString speedText;
        bool master;
    };
    using E = CDlgSoundControlOrderSetting;
    // The high digit of a blackout or lighting byte picks the mode and the low digit the speed:
    // 0x23 is mode 2 at speed 3, while 0x13 is mode 1, which has no speed list. In the lighting
    // byte 0x80 is the master box, so 0xA4 is that bit plus 0x24, mode 2 at speed 4.
    const std::vector<Case> cases = {
        {61, 0x23, &E::blackoutMode, &E::blackoutSpeed, "渐变", true, "普快", false},
        {61, 0x13, &E::blackoutMode, &E::blackoutSpeed, "硬切", false, {}, false},
        {50, 0xA4, &E::lightingMode, &E::lightingSpeed, "渐变", true, "快", true},
        {50, 0x30, &E::lightingMode, &E::lightingSpeed, "心跳", false, {}, false},
        {55, 0x02, &E::colourMode, &E::colourSpeed, "渐变", true, {}, false},
    };
    for (const Case& c : cases) {
        // A new editor for each case, so no list keeps a choice from the case before.
        editor = std::make_unique<CDlgSoundControlOrderSetting>(fake.context, 2, 4);
        editor->start();
        // Without this `isVisible` would be false for every child, whatever the editor decided.
        editor->show();
        // Counted after `start`, whose own read is not a write-back.
        const int sent = int(fake.sender.sent.size());
        answer({{c.at, c.value}});
        EXPECT_EQ(fake.sender.sent.size(), sent) << "an answer writes nothing back";
        EXPECT_EQ(((*editor).*c.mode)()->currentText(), c.modeText) << c.value;
        EXPECT_EQ(((*editor).*c.speed)()->isVisible(), c.speedShown) << c.value;
        if (c.speedShown) {
            EXPECT_EQ(((*editor).*c.speed)()->currentText(), c.speedText) << c.value;
        }
        EXPECT_EQ(editor->master()->isChecked(), c.master) << c.value;
    }
}

TEST_F(OrderEditorTest, EnabledGroupsTakeTheFirstPlacesAndFillTheLists)
{
    // Places are handed out to enabled groups only, in order of number, so group 7 gets place 1
    // and the disabled group 5 gets none.
    EXPECT_EQ(editor->continuousPlace(2), 0);
    EXPECT_EQ(editor->continuousPlace(7), 1);
    EXPECT_EQ(editor->continuousPlace(5), -1);
    EXPECT_EQ(editor->continuousBox(2)->text(), QStringLiteral("舞台"));
    EXPECT_EQ(editor->continuousBox(7)->text(), QStringLiteral("组7"));
    QComboBox* list = editor->entryGroup(1, 1);
    // One empty item and the two enabled groups; index 2 is therefore group 7, which the next test
    // uses.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), QStringLiteral("空"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("舞台"));
    EXPECT_EQ(list->itemText(2), QStringLiteral("组7"));
}

TEST_F(OrderEditorTest, AGroupIsEitherInTurnOrRunningAndADisabledOneDropsOut)
{
    // Entry 1 names groups 7 and 5 (5 is not enabled); group 7 runs all the time.
    answer({{10, 1}, {11, 7}, {12, 5}, {51, 0x02}});
    EXPECT_EQ(editor->entryGroup(1, 1)->currentText(), QStringLiteral("组7"));
    EXPECT_EQ(editor->entryGroup(1, 2)->currentText(), QStringLiteral("空"));
    EXPECT_TRUE(editor->continuousBox(7)->isChecked());

    // Choosing group 7 in another entry takes it out of the running groups.
    editor->entryGroup(2, 1)->setCurrentIndex(2);
    EXPECT_FALSE(editor->continuousBox(7)->isChecked());
    QByteArray write = lastWrite();
    // Each entry takes four bytes: one kept from the answer, then its groups. The disabled group 5
    // is written as 0, and entry 2 now names group 7 while entry 1 keeps it too.
    EXPECT_EQ(write.mid(10, 8), QByteArray::fromHex("01070000 00070000"));
    EXPECT_EQ(quint8(write[51]), 0);
    EXPECT_EQ(fake.sender.sent.last().delayAfterMs, 400);

    // Checking its box again sets every list showing it back to "空".
    editor->continuousBox(7)->setChecked(true);
    EXPECT_EQ(editor->entryGroup(1, 1)->currentText(), QStringLiteral("空"));
    EXPECT_EQ(editor->entryGroup(2, 1)->currentText(), QStringLiteral("空"));
    write = lastWrite();
    EXPECT_EQ(write.mid(10, 8), QByteArray::fromHex("01000000 00000000"));
    // Byte 51 has one bit for each place, not for each group number: group 7 sits at place 1,
    // which gives 0x02.
    EXPECT_EQ(quint8(write[51]), 0x02);
}

TEST_F(OrderEditorTest, NothingIsWrittenBeforeTheOrderArrived)
{
    // A change made before the answer is held back, as the editor does not yet know the other
    // bytes it would have to send.
    editor->master()->setChecked(true);
    EXPECT_EQ(fake.sender.sent.size(), 1);  // only the read
    answer({{61, 0x23}, {10, 1}, {11, 2}});
    const QByteArray write = lastWrite();
    ASSERT_EQ(fake.sender.sent.size(), 2);
    EXPECT_EQ(quint8(write[5]), 1);
    // The answer leaves byte 50 at zero, so this bit can only come from the box checked earlier.
    // The single write joins it with the bytes just received.
    EXPECT_EQ(quint8(write[50]) & 0x80, 0x80);
    EXPECT_EQ(quint8(write[61]), 0x23);
    EXPECT_EQ(write.mid(10, 2), QByteArray::fromHex("0102"));
}

}  // namespace
