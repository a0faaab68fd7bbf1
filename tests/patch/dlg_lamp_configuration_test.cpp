// The lamp table on hand-fed answers: one frame per edit, refusals send nothing, answers fill
// the rows.
#include "vantor/patch/dlg_lamp_configuration.h"
#include "vantor/patch/patch_texts.h"

#include "answer_frames.h"
#include "common/gbk_text.h"
#include "fake_page_context.h"
#include "grid_driver.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using C = CDlgLampConfiguration;

using answer_frames::sealed;

// Builds a controller frame for one lamp. Action 0 stands for the answer to a read and 1 for the
// answer to a write. The number is not checked here, so tests can also pass lamps outside the
// table, such as 0 and 51.
QByteArray lampAnswer(int action, int lamp, bool enabled, int address, int channels, const QByteArray& name, int slot)
{
    return answer_frames::lamp({.action = action, .number = lamp, .enabled = enabled, .dmxStart = address,
                                .channels = channels, .name = name, .slot = slot});
}

class LampPage : public ::testing::Test {
protected:
    // Leaves one known record behind: lamp 3, enabled, address 17, 8 channels, named Spot, library
    // slot 1. Lamp n sits in row n - 1, so the tests look at row 2. The library names come first
    // so that slots 1 and 2 have model names to show. A fatal failure here keeps the test body
    // from running.
    void SetUp() override
    {
        fake.status.connectAs(0xB3);
        fake.reportLibraryNames({QStringLiteral("Beam"), QStringLiteral("摇头灯")});
        page = std::make_unique<CDlgLampConfiguration>(fake.context);
        page->resize(900, 600);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        fake.dispatcher.dispatch(lampAnswer(0, 3, true, 17, 8, "Spot", 1));
        // From here on the sent list holds only what the test itself causes.
        fake.sender.sent.clear();
    }

    // Must stay declared before the page: members are destroyed in reverse order, and the page was
    // built on this context.
    FakePageContext fake;
    std::unique_ptr<CDlgLampConfiguration> page;
};

}  // namespace

TEST_F(LampPage, AnswersFillRowsAndOutOfRangeLampsAreIgnored)
{
    EditGrid* grid = page->grid();
    EXPECT_TRUE(grid->isOn(2, C::ColEnabled));
    EXPECT_EQ(grid->text(2, C::ColName), QStringLiteral("Spot"));
    EXPECT_EQ(grid->text(2, C::ColModel), QStringLiteral("Beam"));
    EXPECT_EQ(grid->text(2, C::ColDmxStart), QStringLiteral("17"));
    EXPECT_EQ(grid->text(2, C::ColChannels), QStringLiteral("8"));
    // One past the last lamp and one before the first, as a write answer and a read answer.
    // Neither may end up in a row, so every row is searched for the name X.
    fake.dispatcher.dispatch(lampAnswer(1, 51, false, 1, 1, "X", 2));
    fake.dispatcher.dispatch(lampAnswer(0, 0, false, 1, 1, "X", 2));
    for (int row = 0; row < C::kRows; ++row)
        EXPECT_NE(grid->text(row, C::ColName), QStringLiteral("X")) << row;
    // The highest lamp still accepted, in row 49. Its address 300 does not fit in one byte, so
    // this also checks that both address bytes are read.
    fake.dispatcher.dispatch(lampAnswer(0, 50, false, 300, 12, "Wash", 2));
    EXPECT_FALSE(grid->isOn(49, C::ColEnabled));
    EXPECT_EQ(grid->text(49, C::ColModel), QStringLiteral("摇头灯"));
    EXPECT_EQ(fake.model.lamp(50)->dmxStart, 300);
}

TEST_F(LampPage, EachAcceptedEditSendsTheWholeRowOnce)
{
    // Eight hanzi take two bytes each in GBK, which makes 16 bytes, the longest name accepted. One
    // more letter makes 17 and is refused.
    const QByteArray eight = gbk::encode(QStringLiteral("舞台左侧摇头灯一"));
    struct Case {
        const char* name;
        int column;
        QString text;
        QByteArray frame;  // empty: nothing is sent
        QString told;
    };
    // The cases run in order on one page and build on each other: the slot goes from 1 to 2 to 5,
    // the address from 17 to 300 (012C), the channels from 8 to 16 (10). A refused edit must leave
    // the row as it was, or the next expected frame no longer matches. Reordering or removing a
    // case changes the frames after it. In the frame, byte 6 is the lamp, 7 enabled, 8 and 9 the
    // address, 10 the channels, 11 the name length, 12 to 27 the name and 28 the slot.
    const std::vector<Case> cases = {
        {"name of eight hanzi", C::ColName, QStringLiteral("舞台左侧摇头灯一"),
         sealed(QByteArray::fromHex("FA2060B301010301001108") + char(16) + eight + char(1), 32), {}},
        {"17-byte name", C::ColName, QStringLiteral("舞台左侧摇头灯一A"), {}, patch_texts::nameTooLong()},
        {"model", C::ColModel, QStringLiteral("摇头灯"),
         sealed(QByteArray::fromHex("FA2060B301010301001108") + char(16) + eight + char(2), 32), {}},
        {"empty slot's entry sends its slot", C::ColModel, QStringLiteral("5#"),
         sealed(QByteArray::fromHex("FA2060B301010301001108") + char(16) + eight + char(5), 32), {}},
        {"unknown model", C::ColModel, QStringLiteral("Nope"), {}, patch_texts::wrongModel()},
        {"address", C::ColDmxStart, QStringLiteral("300"),
         sealed(QByteArray::fromHex("FA2060B3010103 01 012C 08") + char(16) + eight + char(5), 32), {}},
        {"letters in the address", C::ColDmxStart, QStringLiteral("12a"), {}, patch_texts::enterDigits()},
        {"channel count", C::ColChannels, QStringLiteral("16"),
         sealed(QByteArray::fromHex("FA2060B3010103 01 012C 10") + char(16) + eight + char(5), 32), {}},
        {"256 channels are not sent as 0", C::ColChannels, QStringLiteral("256"), {}, patch_texts::channelsRange().arg(255)},
        {"a name the controller cannot hold", C::ColName, QStringLiteral("Spot😀"), {}, patch_texts::nameNotGbk().arg(QStringLiteral("Spot😀"))},
        {"unchanged text", C::ColChannels, QStringLiteral("16"), {}, {}},
        {"remark alone sends the row unchanged", C::ColRemark, QStringLiteral("天花板"),
         sealed(QByteArray::fromHex("FA2060B3010103 01 012C 10") + char(16) + eight + char(5), 32), {}},
    };
    for (const Case& c : cases) {
        // Only the records of the fakes are cleared for each case. The page and the model keep
        // their state.
        fake.sender.sent.clear();
        fake.prompts.told.clear();
        // True for refused texts as well: the cell takes the typing, and the refusal shows in the
        // prompt and in the missing frame.
        ASSERT_TRUE(editCell(page->grid(), 2, c.column, c.text)) << c.name;
        if (c.frame.isEmpty()) {
            EXPECT_TRUE(fake.sender.sent.isEmpty()) << c.name;
        } else {
            ASSERT_EQ(fake.sender.sent.size(), 1) << c.name;
            EXPECT_EQ(fake.sender.sent[0].frame.toHex(' '), c.frame.toHex(' ')) << c.name;
        }
        // At most one message a case, recorded as title, bar and text. An unchanged text is
        // neither sent nor commented on, so it expects an empty list.
        EXPECT_EQ(fake.prompts.told, c.told.isEmpty() ? QStringList() : QStringList{patch_texts::prompt() + "|" + c.told})
            << c.name;
    }
    // The refused 12a and 256 left no trace: the cells show the last accepted values.
    EXPECT_EQ(page->grid()->text(2, C::ColDmxStart), QStringLiteral("300"));
    EXPECT_EQ(page->grid()->text(2, C::ColChannels), QStringLiteral("16"));
}

// Three writes go out while the answers lag behind. An answer to anything but the newest write
// must change neither the cells nor the model, because each write carries the whole row and would
// send the older value back.
TEST_F(LampPage, AnAnswerToAnOlderWriteDoesNotUndoANewerEdit)
{
    EditGrid* grid = page->grid();
    ASSERT_TRUE(editCell(grid, 2, C::ColDmxStart, QStringLiteral("300")));
    ASSERT_TRUE(editCell(grid, 2, C::ColChannels, QStringLiteral("16")));
    // The controller is slow: the answer to the first write comes after the second edit.
    fake.dispatcher.dispatch(lampAnswer(1, 3, true, 300, 8, "Spot", 1));
    // The answer above still says 8 channels, which was right for the first write only.
    EXPECT_EQ(grid->text(2, C::ColChannels), QStringLiteral("16"));
    EXPECT_EQ(fake.model.lamp(3)->channels, 16);  // as written: nothing older stored over it
    fake.sender.sent.clear();
    ASSERT_TRUE(editCell(grid, 2, C::ColName, QStringLiteral("Beam1")));
    ASSERT_EQ(fake.sender.sent.size(), 1);
    const QByteArray third = fake.sender.sent[0].frame;
    // The address is sent high byte first: 01 and 2C give 1 * 256 + 44 = 300. The casts matter
    // because char may be signed, which would turn bytes from 128 on negative.
    EXPECT_EQ(quint8(third[8]) * 256 + quint8(third[9]), 300);
    EXPECT_EQ(quint8(third[10]), 16);
    // The answers to the newer writes come; the newest one shows.
    fake.dispatcher.dispatch(lampAnswer(1, 3, true, 300, 16, "Spot", 1));
    // That answer belongs to the second write and still carries Spot, so the newer name stays.
    EXPECT_EQ(grid->text(2, C::ColName), QStringLiteral("Beam1"));
    fake.dispatcher.dispatch(lampAnswer(1, 3, true, 300, 16, "Beam1", 1));
    EXPECT_EQ(grid->text(2, C::ColName), QStringLiteral("Beam1"));
    EXPECT_EQ(fake.model.lamp(3)->name, QStringLiteral("Beam1"));
    // With nothing outstanding, an answer is taken as it comes.
    fake.dispatcher.dispatch(lampAnswer(1, 3, true, 301, 16, "Beam1", 1));
    // The address 301 was never written from here, yet it shows, because the third write has been
    // answered.
    EXPECT_EQ(grid->text(2, C::ColDmxStart), QStringLiteral("301"));
}

TEST_F(LampPage, ToggleSendsTheRowWithItsNewImage)
{
    clickCell(page->grid(), 2, C::ColEnabled);
    ASSERT_EQ(fake.sender.sent.size(), 1);
    // Lamp 3 starts enabled, so one click must send 0 in byte 7, the new state and not the one
    // before the click.
    EXPECT_EQ(quint8(fake.sender.sent[0].frame.at(7)), 0);
    EXPECT_EQ(quint8(fake.sender.sent[0].frame.at(6)), 3);
}

TEST_F(LampPage, DeletesAndTheirAnswers)
{
    // No row is selected yet, so the click only leads to a message.
    page->deleteOneButton()->click();
    EXPECT_EQ(fake.prompts.told, QStringList{patch_texts::prompt() + "|" + patch_texts::chooseLamp()});
    EXPECT_TRUE(fake.sender.sent.isEmpty());
    page->grid()->selectRow(2);
    page->deleteOneButton()->click();
    ASSERT_EQ(fake.sender.sent.size(), 1);
    // Byte 5 is F1 for deleting one lamp and byte 6 names lamp 3. Deleting all has FF there and
    // lamp 0.
    EXPECT_EQ(fake.sender.sent[0].frame.left(7).toHex(), QByteArray("fa2060b301f103"));
    // Sending the delete does not clear the row. The cells are emptied only when the controller's
    // answer comes, as below.
    EXPECT_EQ(page->grid()->text(2, C::ColName), QStringLiteral("Spot"));

    // No reply is scripted for the question here, and the frame is still expected, so the test
    // relies on the fake prompts agreeing by default.
    page->deleteAllButton()->click();
    ASSERT_EQ(fake.sender.sent.size(), 2);
    EXPECT_EQ(fake.sender.sent[1].frame.left(7).toHex(), QByteArray("fa2060b301ff00"));
    fake.dispatcher.dispatch(sealed(QByteArray::fromHex("FD2060B301FF"), 32));
    // A deleted lamp goes back to enabled with blank texts. The model holds -1 for address and
    // slot, and the cell shows that as empty, not as a number.
    EXPECT_TRUE(page->grid()->isOn(2, C::ColEnabled));
    EXPECT_EQ(page->grid()->text(2, C::ColName), QString());
    EXPECT_EQ(page->grid()->text(2, C::ColDmxStart), QString());
    EXPECT_EQ(fake.model.lamp(3)->dmxStart, -1);
    EXPECT_EQ(fake.model.lamp(3)->librarySlot, -1);
}

TEST_F(LampPage, ButtonsThatWriteOrReadNeedTheLinkAndSaySo)
{
    const QList<QPushButton*> buttons{page->refreshButton(), page->addRdmButton(), page->deleteOneButton(),
                                      page->deleteAllButton()};
    for (QPushButton* button : buttons)
        EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
    // The link drops after the page was built, so the buttons have to follow the change of status
    // and not just its value at construction.
    fake.status.setConnected(false);
    for (QPushButton* button : buttons) {
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
        EXPECT_EQ(button->toolTip(), patch_texts::needsConnection()) << button->text().toStdString();
    }
}

TEST_F(LampPage, RdmDevicesWithoutAddressOrFootprintAreNotPatched)
{
    fake.dispatcher.dispatch(lampAnswer(0, 5, false, 0, 0, "", 0));  // as the reads after connecting bring it
    // Rows 0 to 3 are on and the rest off, which makes row 4, lamp 5, the first row that is off.
    // The found device is expected there.
    for (int row = 0; row < C::kRows; ++row)
        page->grid()->setOn(row, C::ColEnabled, row < 4);
    RdmDeviceRecord good;
    good.name = QStringLiteral("Par 1");
    good.startAddress = 33;
    good.footprint = 7;
    RdmDeviceRecord unknown;
    // Only the name is set, so address and footprint keep their defaults.
    unknown.name = QStringLiteral("Lost");
    RdmDeviceRecord beyondTheLine = good;
    // A DMX universe ends at channel 512, so 513 is the first address beyond it.
    beyondTheLine.startAddress = 513;
    fake.feed.rdmDevicesFound({{1, unknown}, {2, good}, {3, beyondTheLine}});
    page->addRdmButton()->click();
    ASSERT_EQ(fake.sender.sent.size(), 1);
    // Bytes 5 to 11: action 01, lamp 05, enabled 01, address 0021 (33), 07 channels, name length
    // 05 for Par 1. The row was off before and is sent as enabled.
    EXPECT_EQ(fake.sender.sent[0].frame.mid(5, 7).toHex(), QByteArray("01050100210705"));
    EXPECT_EQ(page->grid()->text(4, C::ColName), QStringLiteral("Par 1"));
}

TEST_F(LampPage, AWriteLeftUnansweredFreezesNoLaterAnswer)
{
    EditGrid* grid = page->grid();
    ASSERT_TRUE(editCell(grid, 2, C::ColDmxStart, QStringLiteral("300")));  // its answer is lost
    ASSERT_TRUE(editCell(grid, 2, C::ColDmxStart, QStringLiteral("301")));
    // Matches the second write, and must settle the first one too. If the first stayed
    // outstanding, the 15 channels below would be taken for an old answer and dropped.
    fake.dispatcher.dispatch(lampAnswer(1, 3, true, 301, 8, "Spot", 1));
    ASSERT_TRUE(editCell(grid, 2, C::ColChannels, QStringLiteral("16")));
    // The controller answers the next edit with what it kept: that answer is stored and shown.
    fake.dispatcher.dispatch(lampAnswer(1, 3, true, 301, 15, "Spot", 1));
    EXPECT_EQ(grid->text(2, C::ColChannels), QStringLiteral("15"));
    EXPECT_EQ(fake.model.lamp(3)->channels, 15);
}

TEST_F(LampPage, ADamagedAnswerIsNeitherStoredNorWrittenBack)
{
    EditGrid* grid = page->grid();
    // Each value differs from the stored row, so a single field taken over would show in the
    // checks that follow.
    fake.dispatcher.dispatch(answer_frames::damaged(lampAnswer(1, 3, false, 999, 99, "Junk", 2)));
    EXPECT_EQ(grid->text(2, C::ColName), QStringLiteral("Spot"));
    EXPECT_EQ(grid->text(2, C::ColDmxStart), QStringLiteral("17"));
    EXPECT_EQ(fake.model.lamp(3)->dmxStart, 17);
    // An edit sends the whole row, so it reveals what the page really holds, including fields no
    // cell check covers.
    ASSERT_TRUE(editCell(grid, 2, C::ColName, QStringLiteral("Beam")));
    ASSERT_EQ(fake.sender.sent.size(), 1);
    // Enabled, address 17, 8 channels, slot 1: nothing of the damaged frame goes back.
    const QByteArray frame = fake.sender.sent[0].frame;
    EXPECT_EQ(frame.mid(7, 4).toHex(), QByteArray("01001108"));
    // The slot stays at byte 28 although Beam has only four bytes, because the name field is
    // always 16 bytes wide.
    EXPECT_EQ(quint8(frame[28]), 1);
}

TEST_F(LampPage, AnswersAfterReconnectingLeaveLaterEditsInCharge)
{
    EditGrid* grid = page->grid();
    fake.status.setConnected(false);
    // The refused edit must also leave nothing outstanding, or the read answer after reconnecting
    // would be ignored.
    EXPECT_FALSE(editCell(grid, 2, C::ColDmxStart, QStringLiteral("300")));  // no editor offline
    EXPECT_EQ(fake.model.lamp(3)->dmxStart, 17);
    fake.status.connectAs(0xB3);
    fake.dispatcher.dispatch(lampAnswer(0, 3, true, 17, 8, "Spot", 1));  // the reads after connecting
    EXPECT_EQ(grid->text(2, C::ColDmxStart), QStringLiteral("17"));
    ASSERT_TRUE(editCell(grid, 2, C::ColChannels, QStringLiteral("16")));
    // The controller kept 15 instead of 16. It shows because this answers the newest write made
    // since the link came back.
    fake.dispatcher.dispatch(lampAnswer(1, 3, true, 17, 15, "Spot", 1));
    EXPECT_EQ(grid->text(2, C::ColChannels), QStringLiteral("15"));
}
