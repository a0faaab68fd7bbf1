// The global settings page against the simulated controller over a pty, through the real link.
#include "vantor/global/dlg_global_setting.h"
#include "vantor/global/dlg_global_setting_channel_testing.h"
#include "vantor/global/dlg_global_setting_effect_light_test2.h"
#include "vantor/strip/dlg_sound_control_tab8_scroll.h"

#include "pty_controller_rig.h"

#include "controls/my_color_button.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The limit for every waitFor below, in milliseconds.
constexpr int kWaitMs = 20000;

// Joins the real page to a simulated controller for each test. Tests act on the widgets, wait
// until the simulator's record or the page reaches the expected state, and compare the two sides.
// Both run independently of the test, so results are waited for, not read straight after a click.
class GlobalAgainstSimulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        roomsim::SimulatorOptions options;
        options.modelCode = 0xB3;
        options.fast = true;
        rig = std::make_unique<PtyControllerRig>(options);
        QString error;
        // A fatal failure in SetUp makes the framework skip the test body, but TearDown still
        // runs; resetting an empty page pointer is harmless there.
        ASSERT_TRUE(rig->startSimulator(&error)) << error.toStdString();
        page.reset(static_cast<CDlgGlobalSetting*>(makeGlobalSettingPage(*rig->context, nullptr)));
        page->show();
        connectAndShow();
    }
    void TearDown() override
    {
        // The page works on the rig's context, so it has to go before the rig.
        page.reset();
        rig.reset();
    }
    void connectAndShow()
    {
        rig->connect(false);
        ASSERT_TRUE(PtyControllerRig::waitFor([&] { return rig->connected(); }, kWaitMs));
        page->onShownByRibbon();
        // Until the settings have arrived the combos show start values and changes are held back,
        // so a test must not touch them earlier.
        ASSERT_TRUE(PtyControllerRig::waitFor([&] { return page->editor().settingsArrived(); }, kWaitMs));
    }
    QByteArray simRecord(const QString& name)
    {
        QByteArray record;
        // The controller is only reached inside the callback, so the record is assigned to a local
        // there and no reference to the controller is kept.
        rig->simulator().withController([&](roomsim::RoomController& c) { record = c.state().record(name); });
        return record;
    }

    std::unique_ptr<PtyControllerRig> rig;
    std::unique_ptr<CDlgGlobalSetting> page;
};

TEST_F(GlobalAgainstSimulator, K250ChangesOnlyTheProtocolAndReadsBackAfterAReconnect)
{
    // The simulated controller's preset: "Kelvo", byte interval 0, frame interval 25.
    EXPECT_EQ(page->settingCombo(GlobalSettings::Protocol)->currentText(), QStringLiteral("Kelvo"));
    EXPECT_EQ(page->settingCombo(GlobalSettings::FrameInterval)->currentText(), QStringLiteral("25"));
    const QByteArray before = simRecord(QStringLiteral("serial-settings"));

    // Entry 2 is stored as protocol byte 3, which is the first byte of the record.
    page->settingCombo(GlobalSettings::Protocol)->setCurrentIndex(2);
    ASSERT_TRUE(PtyControllerRig::waitFor(
        [&] { return simRecord(QStringLiteral("serial-settings")).startsWith(char(3)); }, kWaitMs));
    // The record can be empty before the first write. The preset then stands in for it: protocol
    // 1, byte interval 0, frame interval 25 (0x19) and both modes 0. Only the first byte may
    // differ afterwards.
    QByteArray expected = before.isEmpty() ? QByteArray::fromHex("0100190000") : before;
    expected[0] = 3;
    EXPECT_EQ(simRecord(QStringLiteral("serial-settings")).toHex(), expected.toHex());
    EXPECT_EQ(rig->simulator().currentBaud(), 57600) << "the stored rate never switches the live link";

    // A fresh page after a reconnect shows what the controller kept.
    rig->session().disconnectFromController();
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return !rig->connected(); }, kWaitMs));
    page.reset(static_cast<CDlgGlobalSetting*>(makeGlobalSettingPage(*rig->context, nullptr)));
    // Before reconnecting, the new page must show its start value. This proves that the "K-250"
    // seen later comes from the controller and not from the old page.
    ASSERT_EQ(page->settingCombo(GlobalSettings::Protocol)->currentText(), QStringLiteral("Kelvo"));
    connectAndShow();
    EXPECT_TRUE(PtyControllerRig::waitFor(
        [&] { return page->settingCombo(GlobalSettings::Protocol)->currentText() == QStringLiteral("K-250"); }, kWaitMs));
}

TEST_F(GlobalAgainstSimulator, DmxChannel505At200ReadsBackAndFullSetsAll512)
{
    CDlgGlobalSettingChannelTesting& dialog = *page->dmxTestDialog();
    dialog.show();
    dialog.prepare();
    dialog.pageButton(26)->click();
    // Typing waits for the page's values, because a write sends all its channels and needs to know
    // the others.
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return dialog.test().valuesArrived(); }, kWaitMs));
    dialog.valueEdit(4)->setText(QStringLiteral("200"));
    QTest::keyClick(dialog.valueEdit(4), Qt::Key_Return);
    // Index 4 on page 26 is channel 505, which sits at offset 504 of the stored 512 bytes.
    ASSERT_TRUE(PtyControllerRig::waitFor(
        [&] { return simRecord(QStringLiteral("dmx-test")).mid(504, 1) == QByteArray(1, char(200)); }, kWaitMs));

    // Going to page 1 and back makes the value return from the controller instead of from the edit
    // just typed.
    dialog.pageButton(1)->click();
    dialog.pageButton(26)->click();
    EXPECT_TRUE(PtyControllerRig::waitFor([&] { return dialog.slider(4)->value() == 200; }, kWaitMs));

    dialog.fillButton(true, true)->click();
    ASSERT_TRUE(PtyControllerRig::waitFor([&] {
        const QByteArray all = simRecord(QStringLiteral("dmx-test"));
        // The size is checked as well as the count, so the record must be exactly the 512 channels
        // with nothing else in it.
        return all.size() == 512 && all.count(char(255)) == 512;
    }, kWaitMs));
    EXPECT_TRUE(PtyControllerRig::waitFor([&] { return dialog.slider(0)->value() == 255; }, kWaitMs))
        << "the fill is followed by a read of the page on show";
    dialog.close();
}

TEST_F(GlobalAgainstSimulator, EffectChannelTestWritesASlotReadsItBackAndFillsAll)
{
    // Slot 9 is given 40 channels before the dialog asks for it, more than the 32 columns of the
    // strip.
    rig->simulator().withController([](roomsim::RoomController& c) {
        c.state().records[QStringLiteral("effect-test-channels/9")] = QByteArray(1, char(40));
    });
    CDlgGlobalSettingEffectLightTest2& dialog = *page->channelTestDialog();
    dialog.show();
    dialog.prepare();
    CDlgSoundControlTab8Scroll& strip = *dialog.strip();
    dialog.slotButton(5)->click();
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return dialog.test().channels() != nullptr; }, kWaitMs));
    EXPECT_TRUE(strip.slider(12)->isEnabled());
    EXPECT_FALSE(strip.slider(13)->isEnabled()) << "the simulated fixture has twelve channels";

    strip.valueEdit(3)->setText(QStringLiteral("150"));
    QTest::keyClick(strip.valueEdit(3), Qt::Key_Return);
    // The strip counts channels from 1, so column 3 is at offset 2 of the slot's record.
    ASSERT_TRUE(PtyControllerRig::waitFor(
        [&] { return simRecord(QStringLiteral("effect-test/5")).mid(2, 1) == QByteArray(1, char(150)); }, kWaitMs));
    dialog.slotButton(9)->click();
    // Both conditions matter: the slot number shows that the choice was taken, and the channels
    // show that its answer has arrived.
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return dialog.test().slot() == 9 && dialog.test().channels(); }, kWaitMs));
    EXPECT_EQ(dialog.test().channels()->count, 32) << "a count beyond the strip is clamped";
    EXPECT_TRUE(strip.slider(32)->isEnabled());
    dialog.slotButton(5)->click();
    EXPECT_TRUE(PtyControllerRig::waitFor([&] { return strip.slider(3)->value() == 150; }, kWaitMs));

    dialog.fillButton(true, true)->click();
    // This wait also orders the check below. The read is sent after the fill, so once its 255 is
    // on show the fill has been carried out, and slot 30, never opened here, can be looked at
    // directly.
    EXPECT_TRUE(PtyControllerRig::waitFor([&] { return strip.slider(1)->value() == 255; }, kWaitMs))
        << "the fill is followed by a read of the slot on show";
    EXPECT_EQ(simRecord(QStringLiteral("effect-test/30")).left(12), QByteArray(12, char(255)));
    dialog.close();
}

}  // namespace
