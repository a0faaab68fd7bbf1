// Figures, the colour plate tab and the dimming dialog against the simulated controller over a
// pty, through the real link.
#include "vantor/effect/block_editor.h"
#include "vantor/effect/effect_tabs.h"
#include "vantor/figure/dlg_show_graph.h"
#include "vantor/global/dlg_dimming.h"
#include "vantor/model/model_feed.h"
#include "vantor/plate/dlg_color_plate_effect.h"
#include "vantor/plate/dlg_tab3.h"

#include "pty_controller_rig.h"

#include "vantor/app/controller_services.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The limit handed to waitFor along with a condition, in milliseconds.
constexpr int kWaitMs = 60000;
// The simulator, the block editor and the hand-made read requests all have to use this same code.
constexpr std::uint8_t kModel = 0xB8;

class FiguresAgainstSimulator : public ::testing::Test {
protected:
    // Starts the simulator but leaves connecting to the tests, which differ in whether they want
    // the reads made at connection. A failed ASSERT in SetUp keeps the test body from running.
    void SetUp() override
    {
        roomsim::SimulatorOptions options;
        options.modelCode = kModel;
        options.fast = true;
        rig = std::make_unique<PtyControllerRig>(options);
        QString error;
        ASSERT_TRUE(rig->startSimulator(&error)) << error.toStdString();
    }
    // Returns once the link reports a connection, which does not mean that the reads have
    // finished; a test that needs their results waits for them separately.
    void connect(bool reads)
    {
        rig->connect(reads);
        ASSERT_TRUE(PtyControllerRig::waitFor([&] { return rig->connected(); }, kWaitMs));
    }
    // Copies the record inside withController and returns the copy, so the polling conditions can
    // call this again and again and compare the result at leisure.
    QByteArray simRecord(const QString& name)
    {
        QByteArray record;
        rig->simulator().withController([&](roomsim::RoomController& c) { record = c.state().record(name); });
        return record;
    }
    // Replaces the whole record without going through the link, so a test can start from bytes it
    // knows.
    void setSimRecord(const QString& name, const QByteArray& bytes)
    {
        rig->simulator().withController([&](roomsim::RoomController& c) { c.state().records[name] = bytes; });
    }

    // Made in SetUp because it needs the options. GoogleTest builds a new fixture for each test,
    // so no controller state passes from one to the next.
    std::unique_ptr<PtyControllerRig> rig;
};

TEST_F(FiguresAgainstSimulator, ABuiltInGradientSavedAsWaveIsType61AfterAReconnect)
{
    connect(true);
    // Saving looks for the first empty name from 61 up. Waiting until 120 is known lets the search
    // run on names already read.
    ASSERT_TRUE(PtyControllerRig::waitFor(
        [&] { return rig->model().figureNameKnown(FigureTable::Colour, 120); }, kWaitMs)) << "names read at connection";
    QTemporaryDir dir;
    {
        CDlgShowGraph dialog(*rig->context, FigureTable::Colour, 2, 30);
        dialog.show();
        dialog.sampleCountCombo()->setCurrentText("10");
        rig->prompts.files.push_back(dir.filePath("wave.dat"));
        dialog.save();
        ASSERT_FALSE(rig->prompts.questions.isEmpty());
        EXPECT_EQ(rig->prompts.questions.last(), QStringLiteral("图形数据将保存在渐变类型61中，是否继续?"));
    }
    QFile points(dir.filePath("wave.dat"));
    ASSERT_TRUE(points.open(QIODevice::ReadOnly));
    EXPECT_EQ(points.readAll().count("\r\n"), 24);
    QFile samples(dir.filePath("wave_Temp.dat"));
    ASSERT_TRUE(samples.open(QIODevice::ReadOnly));
    EXPECT_EQ(samples.readAll().count("\r\n"), 40);
    // The write travels over the link after save() has returned, so the controller's record has to
    // be polled.
    ASSERT_TRUE(PtyControllerRig::waitFor(
        [&] { return simRecord(QStringLiteral("figure-name/colour/61")) == "wave"; }, kWaitMs));
    // These bytes are 240, 120, 200 and 100, the first two points of the default figure.
    EXPECT_EQ(simRecord(QStringLiteral("figure/colour/61")).left(4), QByteArray("\xF0\x78\xC8\x64", 4));

    // What the PC knew goes; after a reconnect the name comes from the controller's pages.
    rig->session().disconnectFromController();
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return !rig->connected(); }, kWaitMs));
    // Has to happen between disconnecting and connecting again. With the old name still in the
    // model, the wait below would be met before anything had been read.
    rig->services->feed().figureWritten(FigureTable::Colour, 61, QString());
    connect(true);
    ASSERT_TRUE(PtyControllerRig::waitFor(
        [&] { return rig->model().figureNames(FigureTable::Colour).at(61) == QStringLiteral("wave"); }, kWaitMs));

    // The figure dialog opened for type 61 shows the saved figure and its name.
    CDlgShowGraph reopened(*rig->context, FigureTable::Colour, 2, 61);
    reopened.show();
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return reopened.name() == QStringLiteral("wave"); }, kWaitMs));
    EXPECT_EQ(reopened.shape().points(), figure_geometry::defaultPoints());
}

TEST_F(FiguresAgainstSimulator, DimmingEditsOnlyTheirBytesAndCancelEndsTheSettings)
{
    connect(false);
    // Records the controller holds, every byte telling.
    QByteArray lower(95, char(0x33));
    QByteArray upper(95, char(0x44));
    lower[1] = upper[1] = char(95);  // the length byte the answer keeps
    // Byte 4 carries the number that also ends the record's name, 25 for the lower limits and 26
    // for the upper ones.
    lower[4] = 25;
    upper[4] = 26;
    // Four entries each: bytes 8 to 11 of the lower record belong to the controllable boxes, bytes
    // 20 to 23 of either record to its limits.
    for (int i = 0; i < 4; ++i) {
        lower[8 + i] = char(10);
        lower[20 + i] = char(10);
        upper[20 + i] = char(90);
    }
    setSimRecord(QStringLiteral("scene-light/25"), lower);
    setSimRecord(QStringLiteral("scene-light/26"), upper);

    auto dialog = std::make_unique<CDlgDimming>(*rig->context);
    dialog->show();
    // The two records arrive separately, so one box from each is awaited before anything is
    // edited.
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return dialog->upperCombo(0)->currentText() == "90"; }, kWaitMs));
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return dialog->lowerCombo(3)->currentText() == "10"; }, kWaitMs));
    EXPECT_EQ(simRecord(QStringLiteral("dimming/active")), QByteArray(1, '\x01'));

    // Box 2 belongs to byte 8 + 2 = 10, and its second item turns the 10 there into 11.
    dialog->controllableCombo(2)->setCurrentIndex(1);
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return simRecord(QStringLiteral("scene-light/25")).at(10) == 11; }, kWaitMs));
    QByteArray expected = lower;
    expected[10] = 11;
    // Compares bytes 4 to 93, leaving out the first four and the last one. Any other byte changed
    // by the edit would fail here.
    EXPECT_EQ(simRecord(QStringLiteral("scene-light/25")).mid(4, 90).toHex(), expected.mid(4, 90).toHex());

    // The item's index is not the value: item 30 is stored as 60, in byte 20 for the first box.
    dialog->upperCombo(0)->setCurrentIndex(30);
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return simRecord(QStringLiteral("scene-light/26")).at(20) == 60; }, kWaitMs));
    expected = upper;
    expected[20] = 60;
    EXPECT_EQ(simRecord(QStringLiteral("scene-light/26")).mid(4, 90).toHex(), expected.mid(4, 90).toHex());

    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    ASSERT_TRUE(PtyControllerRig::waitFor(
        [&] { return simRecord(QStringLiteral("dimming/active")) == QByteArray(1, '\0'); }, kWaitMs))
        << "the guarded end of the dimming settings";
}

TEST_F(FiguresAgainstSimulator, ColourPlateSlotsShowAndTicksReachTheController)
{
    connect(false);
    // 167 is 0xA7, the list code of the tab below; 2, 3 and 4 are the address given to the tab and
    // 1 is the tab's own number.
    const QString list = QStringLiteral("slot-list/167/2/3/4/1");
    QByteArray kept(20, '\0');
    // Byte 10 is the number of slots the popup shows. Byte 16 is there to prove that ticking slots
    // leaves it alone.
    kept[10] = 12;
    kept[16] = 5;
    setSimRecord(list, kept);

    // Declared before the page, which is handed a reference to it, so that the page is destroyed
    // first.
    EffectBlockEditor editor(rig->context->sender, rig->context->scheduler, rig->model(), [] { return kModel; });
    const effect_tabs::Tab tab{effect_tabs::TabKind::ColourPlate, 1, QStringLiteral("颜色盘1"), 0x21, 32, 0xA7};
    // The cast relies on makePlateTab building a CDlgTab3 for this kind of tab. With no parent
    // given, the unique_ptr is the page's sole owner.
    std::unique_ptr<CDlgTab3> page(
        static_cast<CDlgTab3*>(makePlateTab(EffectTabCall{*rig->context, {2, 3, 4}, tab, editor, nullptr})));
    page->show();
    // As the editor reads a tab it shows: the record, then the slot list.
    for (const QByteArray& read : effect_tabs::readRequests(tab, kModel, 2, 3, 4))
        rig->context->sender.send(read, 100);
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return page->slotPopup()->slotCount() == 12; }, kWaitMs));
    // isHidden asks for the button's own state. isVisible would also be false for a shown slot
    // while the popup is closed.
    for (int slot = 1; slot <= 32; ++slot)
        EXPECT_EQ(!page->slotPopup()->slotButton(slot)->isHidden(), slot <= 12) << slot;

    page->slotPopup()->slotButton(1)->click();
    page->slotPopup()->slotButton(9)->click();
    // Slots fill each byte from the high bit down: slot 1 is 0x80 in byte 12, and slot 9 starts
    // byte 13 with 0x80.
    ASSERT_TRUE(PtyControllerRig::waitFor([&] { return simRecord(list).mid(10, 4) == QByteArray("\x0c\x02\x80\x80", 4); },
                                          kWaitMs));
    EXPECT_EQ(simRecord(list).at(16), 5) << "the strip's pick stays";
}

}  // namespace
