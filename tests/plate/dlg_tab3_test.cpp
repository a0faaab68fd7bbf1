/*
 * Drives a colour plate or pattern tab with hand-made controller frames and checks both what its
 * controls show and what it sends back. Two kinds of frame feed a tab: a 32 byte record with the
 * effect settings, and a 20 byte list with the slots, their ticks and the pick. Answers go in
 * through the fake dispatcher, clicks go in through the widgets, and the frames written are picked
 * out of the fake sender by sub-command and action. The tab has to receive its record and list
 * before an edit can go out, so most tests dispatch an answer first.
 */
#include "vantor/plate/dlg_color_plate_effect.h"
#include "vantor/plate/dlg_color_plate_scroll.h"
#include "vantor/plate/dlg_tab3.h"

#include "fake_page_context.h"

#include "vantor/effect/block_editor.h"

#include "common/controller_protocol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

constexpr std::uint8_t kModel = 0xB3;
// Three different numbers, so a frame with mode, group and block in the wrong order does not
// match.
const EffectBlockKey kBlock{3, 4, 5};

// Builds a record answer. The block key sits in bytes 7 to 9, one byte later than in a list
// answer, and the pairs are byte position and value. Fields not given stay 0, which the tab reads
// as values too.
QByteArray answerOf(std::uint8_t sub, EffectBlockKey key, std::initializer_list<std::pair<int, int>> bytes)
{
    QByteArray frame(32, '\0');
    frame[0] = char(0xFD);
    frame[1] = 32;
    frame[2] = 0x61;
    frame[3] = char(kModel);
    frame[4] = char(sub);
    frame[7] = char(key.mode);
    frame[8] = char(key.group);
    frame[9] = char(key.block);
    for (auto [at, value] : bytes)
        frame[at] = char(value);
    // The checksum covers bytes 0 to 30, so it has to be computed after the last field is set.
    frame[31] = char(controller_protocol::checksum(frame, 31));
    return frame;
}

// Builds a slot list answer: key in bytes 6 to 8, plate number in 9, slot count in 10, ticks in 12
// to 15 and the pick in 16. Count and pick are not limited here, so tests can send more than the
// tab has room for.
QByteArray listOf(std::uint8_t sub, EffectBlockKey key, int which, int count, std::array<int, 4> ticks, int picked)
{
    QByteArray frame(20, '\0');
    frame[0] = char(0xFD);
    frame[1] = 20;
    frame[2] = 0x61;
    frame[4] = char(sub);
    frame[6] = char(key.mode);
    frame[7] = char(key.group);
    frame[8] = char(key.block);
    frame[9] = char(which);
    frame[10] = char(count);
    for (int i = 0; i < 4; ++i)
        frame[12 + i] = char(ticks[size_t(i)]);
    frame[16] = char(picked);
    frame[19] = char(controller_protocol::checksum(frame, 19));
    return frame;
}

// The fakes are connected before a test builds its tab. The tab is a local of the test and is
// destroyed before the fakes and the editor it refers to.
class PlateTabTest : public ::testing::Test {
protected:
    PlateTabTest() { fakes.status.connectAs(kModel); }

    std::unique_ptr<CDlgTab3> make(effect_tabs::TabKind kind, int number)
    {
        // The sub-command is a base for the kind plus the plate number: colour plate 2 gives 0x22,
        // pattern 1 gives 0x41. The slot list has a code of its own, 0xA7 or 0xA8, shared by the
        // plates of one kind.
        const std::uint8_t sub = std::uint8_t((kind == effect_tabs::TabKind::ColourPlate ? 0x20 : 0x40) + number);
        const effect_tabs::Tab tab{kind, number, QString(), sub, 32,
                                   std::uint8_t(kind == effect_tabs::TabKind::ColourPlate ? 0xA7 : 0xA8)};
        const EffectTabCall call{fakes.context, kBlock, tab, editor, nullptr};
        auto page = std::unique_ptr<CDlgTab3>(static_cast<CDlgTab3*>(makePlateTab(call)));
        page->show();
        return page;
    }
    // Filters by sub-command in byte 4 and action in byte 5. The tests use 1 for a write, 2 for a
    // preview and 3 for stopping it.
    QList<QByteArray> sentWith(std::uint8_t sub, int action) const
    {
        QList<QByteArray> frames;
        for (const auto& sent : fakes.sender.sent)
            if (std::uint8_t(sent.frame[4]) == sub && sent.frame[5] == char(action))
                frames << sent.frame;
        return frames;
    }

    // Has to stand before the editor, which is built from its sender, scheduler and model.
    FakePageContext fakes;
    EffectBlockEditor editor{fakes.sender, fakes.scheduler, fakes.model, [] { return kModel; }};
};

TEST_F(PlateTabTest, TwelveSlotsShowTwelveButtonsAndTheirTicks)
{
    auto tab = make(effect_tabs::TabKind::ColourPlate, 1);
    // The top bit of a tick byte is its first slot, so 0x80 in the first byte is slot 1 and 0x40
    // in the second is slot 10.
    fakes.dispatcher.dispatch(listOf(0xA7, kBlock, 1, 12, {0x80, 0x40, 0, 0}, 3));
    CDlgColorPlateEffect& popup = *tab->slotPopup();
    for (int slot = 1; slot <= 32; ++slot)
        EXPECT_EQ(!popup.slotButton(slot)->isHidden(), slot <= 12) << slot;
    EXPECT_EQ(popup.slotButton(1)->text(), QStringLiteral("1(√)"));
    EXPECT_EQ(popup.slotButton(2)->text(), QStringLiteral("2(×)"));
    EXPECT_EQ(popup.slotButton(10)->text(), QStringLiteral("10(√)"));
    EXPECT_EQ(tab->strip()->picked(), 3);
    // The strip marks the pick and not the ticks: slot 3 is picked here but not ticked.
    EXPECT_EQ(tab->strip()->slotText(3)->text(), QStringLiteral("√"));
    EXPECT_TRUE(sentWith(0xA7, 1).isEmpty()) << "showing an answer writes nothing back";
}

TEST_F(PlateTabTest, TickingSlotsOneAndNineWritesTheirBits)
{
    auto tab = make(effect_tabs::TabKind::ColourPlate, 2);
    fakes.dispatcher.dispatch(listOf(0xA7, kBlock, 2, 12, {0, 0, 0, 0}, 5));
    tab->slotPopup()->slotButton(1)->click();
    tab->slotPopup()->slotButton(9)->click();
    const QList<QByteArray> writes = sentWith(0xA7, 1);
    ASSERT_EQ(writes.size(), 2);
    // After the key and plate 2 come 12 slots (0c), the number of ticked slots (02), the four tick
    // bytes and the pick. Slot 1 is the top bit of the first tick byte and slot 9 the top bit of
    // the second. The pick of 5 from the answer is kept.
    EXPECT_EQ(writes[1].mid(6, 11).toHex(' '), QByteArray("03 04 05 02 0c 02 80 80 00 00 05"));
    EXPECT_EQ(tab->slotPopup()->slotButton(9)->text(), QStringLiteral("9(√)"));
}

TEST_F(PlateTabTest, AnswersFromTheControllerAreBoundedByTheStripAndButtons)
{
    auto tab = make(effect_tabs::TabKind::ColourPlate, 1);
    // 200 slots are cut to the 32 buttons. Pick 25 lies beyond the 20 slots of a colour strip, so
    // it becomes no pick instead of moving to the last slot.
    fakes.dispatcher.dispatch(listOf(0xA7, kBlock, 1, 200, {0xFF, 0xFF, 0xFF, 0xFF}, 25));
    EXPECT_EQ(tab->slotPopup()->slotCount(), 32);
    EXPECT_FALSE(tab->slotPopup()->slotButton(32)->isHidden());
    EXPECT_EQ(tab->strip()->picked(), 0) << "a colour plate strip has 20 slots";
    for (int slot = 1; slot <= CDlgColorPlateScroll::kButtons; ++slot)
        EXPECT_TRUE(tab->strip()->slotText(slot)->text().isEmpty()) << slot;
}

TEST_F(PlateTabTest, PickingInTheStripScrollsAndWrites)
{
    struct Case { effect_tabs::TabKind kind; std::uint8_t listSub; int slot; int step; };
    const Case cases[] = {
        {effect_tabs::TabKind::Pattern, 0xA8, 20, 10},
        {effect_tabs::TabKind::ColourPlate, 0xA7, 20, 8},
        {effect_tabs::TabKind::ColourPlate, 0xA7, 4, 0},
    };
    for (const Case& c : cases) {
        // Drops the frames of the case before, so the single write counted below belongs to this
        // click.
        fakes.sender.sent.clear();
        auto tab = make(c.kind, 1);
        fakes.dispatcher.dispatch(listOf(c.listSub, kBlock, 1, 8, {0x81, 0, 0, 0}, 0));
        tab->strip()->slotButton(c.slot)->click();
        EXPECT_EQ(tab->strip()->scrollStep(), c.step) << c.slot;
        EXPECT_EQ(tab->strip()->slotText(c.slot)->text(), QStringLiteral("√"));
        const QList<QByteArray> writes = sentWith(c.listSub, 1);
        ASSERT_EQ(writes.size(), 1) << c.slot;
        // The pick is sent as clicked even beyond the count of 8: slot 20 goes out as 0x14. The
        // ticks 0x81 from the answer stay, and 02 before them is their number.
        EXPECT_EQ(writes[0].mid(10, 7).toHex(' '),
                  QByteArray("08 02 81 00 00 00 ") + QByteArray::number(c.slot, 16).rightJustified(2, '0'));
    }
    auto pattern = make(effect_tabs::TabKind::Pattern, 2);
    EXPECT_FALSE(pattern->strip()->slotButton(30)->isHidden());
    auto colour = make(effect_tabs::TabKind::ColourPlate, 2);
    EXPECT_TRUE(colour->strip()->slotButton(21)->isHidden());
    EXPECT_FALSE(colour->strip()->slotButton(20)->isHidden());
}

TEST_F(PlateTabTest, NothingIsWrittenBeforeTheRecordsCame)
{
    auto tab = make(effect_tabs::TabKind::Pattern, 1);
    tab->strip()->slotButton(2)->click();
    // Emits the signal as if the user had chosen entry 1; the combo box itself does not change.
    tab->effectCombo()->activated(1);
    EXPECT_TRUE(sentWith(0xA8, 1).isEmpty());
    EXPECT_TRUE(sentWith(0x41, 1).isEmpty());

    // The answer brings effect 2 and the held edit turns it into 1. The other fields go back as
    // they came, such as speed 40, which is 0x28.
    fakes.dispatcher.dispatch(answerOf(0x41, kBlock, {{12, 1}, {13, 2}, {14, 1}, {15, 3}, {17, 40}}));
    const QList<QByteArray> writes = sentWith(0x41, 1);
    ASSERT_EQ(writes.size(), 1) << "the held edit goes out onto the answer";
    EXPECT_EQ(writes[0].mid(12, 8).toHex(' '), QByteArray("01 01 01 03 00 28 00 00"));
}

TEST_F(PlateTabTest, AnswersFillTheControlsOnlyForThisBlock)
{
    auto tab = make(effect_tabs::TabKind::ColourPlate, 1);
    // Colour plate fields sit two bytes after the pattern's.
    fakes.dispatcher.dispatch(answerOf(0x21, {3, 4, 6}, {{14, 1}, {15, 2}}));
    EXPECT_EQ(tab->effectCombo()->currentIndex(), 0) << "another block's answer";
    fakes.dispatcher.dispatch(answerOf(0x22, kBlock, {{14, 1}, {15, 2}}));
    EXPECT_EQ(tab->effectCombo()->currentIndex(), 0) << "the other plate's answer";

    // The time is in tenths with the low byte first: 25 and 0 make 2.5. Filling the controls must
    // not cause a write, which is checked after them.
    fakes.dispatcher.dispatch(
        answerOf(0x21, kBlock, {{14, 1}, {15, 2}, {16, 2}, {17, 2}, {18, 1}, {19, 55}, {20, 25}, {21, 0}}));
    EXPECT_TRUE(tab->enableRadio()->isChecked());
    EXPECT_EQ(tab->effectCombo()->currentText(), QStringLiteral("随机"));
    EXPECT_TRUE(tab->randomCheck()->isChecked());
    EXPECT_FALSE(tab->orderCheck()->isChecked());
    EXPECT_EQ(tab->splitCombo()->currentText(), QStringLiteral("中间拆分"));
    EXPECT_TRUE(tab->splitReverseCheck()->isChecked());
    EXPECT_EQ(tab->speedEdit()->text(), QStringLiteral("55"));
    EXPECT_EQ(tab->timeEdit()->text(), QStringLiteral("2.5"));
    EXPECT_TRUE(sentWith(0x21, 1).isEmpty());

    // An effect beyond "预留" clears the choice; the rest still applies.
    fakes.dispatcher.dispatch(answerOf(0x21, kBlock, {{14, 0}, {15, 7}, {19, 60}}));
    EXPECT_EQ(tab->effectCombo()->currentIndex(), -1);
    EXPECT_TRUE(tab->disableRadio()->isChecked());
    EXPECT_EQ(tab->speedSlider()->value(), 60);
}

TEST_F(PlateTabTest, EveryChangeWritesTheWholeRecordAndPreviewsLeaveItAlone)
{
    auto tab = make(effect_tabs::TabKind::Pattern, 2);
    fakes.dispatcher.dispatch(answerOf(0x42, kBlock, {{12, 1}, {13, 1}, {14, 1}, {15, 1}, {17, 10}}));
    // setText alone does not count as an edit by the user; the Return key commits it.
    tab->timeEdit()->setText("2.5");
    QTest::keyClick(tab->timeEdit(), Qt::Key_Return);
    tab->splitCombo()->activated(2);
    const QList<QByteArray> writes = sentWith(0x42, 1);
    ASSERT_EQ(writes.size(), 2);
    EXPECT_EQ(writes[0].mid(7, 13).toHex(' '), QByteArray("03 04 05 00 00 01 01 01 01 00 0a 19 00"));
    // The split is stored one higher than its index, so entry 2 goes out as 3. The time from the
    // first edit, 0x19 for 25 tenths, is still in the record.
    EXPECT_EQ(writes[1].mid(12, 8).toHex(' '), QByteArray("01 01 01 03 00 0a 19 00"));
    EXPECT_EQ(tab->timeSlider()->value(), 25);

    tab->previewButton()->click();
    tab->stopPreviewButton()->click();
    ASSERT_EQ(sentWith(0x42, 2).size(), 1);
    ASSERT_EQ(sentWith(0x42, 3).size(), 1);
    // Starts after the action in byte 5 and stops before the checksum in byte 31, since those two
    // differ between a preview and a write.
    EXPECT_EQ(sentWith(0x42, 2)[0].mid(6, 25), writes[1].mid(6, 25)) << "the record as it stands";
}

TEST_F(PlateTabTest, OfflineNothingThatWritesIsUsable)
{
    auto tab = make(effect_tabs::TabKind::ColourPlate, 1);
    // The connection drops after the tab was built, so this checks that an open tab follows the
    // change.
    fakes.status.setConnected(false);
    for (QWidget* control : std::initializer_list<QWidget*>{tab->effectCombo(), tab->speedSlider(), tab->previewButton(),
                                                            tab->strip(), tab->effectLabel()}) {
        EXPECT_FALSE(control->isEnabled());
        EXPECT_EQ(control->toolTip(), QStringLiteral("请先连接控制器。"));
    }
}

}  // namespace
