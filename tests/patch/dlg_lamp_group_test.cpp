// The lamp group page on hand-fed answers: moves, one frame per change, edits of the table.
#include "vantor/patch/dlg_lamp_configuration.h"
#include "vantor/patch/dlg_lamp_group.h"
#include "vantor/patch/patch_texts.h"

#include "answer_frames.h"
#include "fake_page_context.h"
#include "grid_driver.h"

#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using G = CDlgLampGroup;

using answer_frames::sealed;

// Builds a controller frame for one group, by default the answer to a read; toWrite makes it the
// answer to a write. Group numbers are not checked, so tests can pass 0 and 31.
QByteArray groupAnswer(int group, bool enabled, std::set<int> lamps, const QByteArray& name, bool toWrite = false)
{
    return answer_frames::group(
        {.action = toWrite ? 1 : 0, .number = group, .enabled = enabled, .lamps = std::move(lamps), .name = name});
}

class GroupPage : public ::testing::Test {
protected:
    // Stores lamps 1 to 50 first, with lamp n at address n * 10, so the page finds them when it is
    // built. The groups come afterwards, so the page has to pick them up from the answers. Group g
    // sits in row g - 1.
    void SetUp() override
    {
        for (int n = 1; n <= 50; ++n)
            fake.feed.lampAnswer(answer_frames::lamp({.number = n, .dmxStart = n * 10, .name = "L" + QByteArray::number(n), .slot = 2}), false);
        // Built at start-up, before the link is up, as the program builds it.
        page = std::make_unique<CDlgLampGroup>(fake.context);
        fake.status.connectAs(0xB3);
        // The reads after connecting: 30 empty groups in use.
        for (int g = 1; g <= 30; ++g)
            fake.reportGroup(g, true);
        page->resize(900, 600);
    }

    // Kept out of SetUp, since button clicks and row selection work on a hidden page. A failed
    // wait returns from this helper only and does not end the calling test.
    void show()
    {
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }

    // Selects exactly the given lamps by the start of their item text, so lamp 9 looks for ID09#.
    // The old selection is cleared first, or lamps of an earlier step would move along. A lamp
    // without an item is skipped silently.
    void selectLamps(QListWidget* list, std::initializer_list<int> lamps)
    {
        list->clearSelection();
        for (int lamp : lamps)
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->text().startsWith(QStringLiteral("ID%1#").arg(lamp, 2, 10, QLatin1Char('0'))))
                    list->item(i)->setSelected(true);
    }

    // Declared before the page so that it outlives it.
    FakePageContext fake;
    std::unique_ptr<CDlgLampGroup> page;
};

}  // namespace

TEST_F(GroupPage, LampItemsShowNumberNameSlotAndAddress)
{
    EXPECT_EQ(G::lampItemText(3, QStringLiteral("名称"), 2, 17), QStringLiteral("ID03#名称-2-17"));
    ASSERT_EQ(page->allLamps()->count(), 50);
    // The last of the 50 items: lamp 50, name L50, slot 2, address 50 * 10.
    EXPECT_EQ(page->allLamps()->item(49)->text(), QStringLiteral("ID50#L50-2-500"));
}

TEST_F(GroupPage, FillingGroupTwoSendsTheBitmapAndALampMayBeInTwoGroups)
{
    page->grid()->selectRow(0);
    selectLamps(page->allLamps(), {9});
    page->addButton()->click();
    ASSERT_EQ(fake.sender.sent.size(), 1);
    page->grid()->selectRow(1);
    EXPECT_EQ(page->currentGroup(), 2);
    EXPECT_EQ(page->groupLamps()->count(), 0);
    selectLamps(page->allLamps(), {1, 8, 9, 50});
    page->addButton()->click();
    ASSERT_EQ(fake.sender.sent.size(), 2);
    const QByteArray frame = fake.sender.sent[1].frame;
    // Byte 8 is the group, byte 9 enabled, bytes 10 to 16 the lamps. Lamp n is in byte 10 + (n -
    // 1) / 8, counted from the highest bit down: lamps 1 and 8 give 80 + 01 = 81, lamp 9 gives 80
    // in the next byte, lamp 50 gives 40 in the last.
    EXPECT_EQ(frame.left(17).toHex(' '), QByteArray("fa 28 60 b3 02 01 01 00 02 01 81 80 00 00 00 00 40"));
    EXPECT_EQ(page->groupLamps()->count(), 4);
    // Group 1 keeps lamp 9 although group 2 has it now too. The lamp record has room for one group
    // number only and holds the latest.
    EXPECT_EQ(fake.model.group(1)->lamps, std::set<int>({9}));
    EXPECT_EQ(fake.model.lamp(9)->groupNo, 2);

    selectLamps(page->groupLamps(), {8});
    page->removeButton()->click();
    ASSERT_EQ(fake.sender.sent.size(), 3);
    // Without lamp 8 the first byte drops from 81 to 80 and the others stay.
    EXPECT_EQ(fake.sender.sent[2].frame.mid(10, 7).toHex(), QByteArray("80800000000040"));
    // Lamp 8 was in no other group, so its group number goes back to -1.
    EXPECT_EQ(fake.model.lamp(8)->groupNo, -1);

    page->removeAllButton()->click();
    ASSERT_EQ(fake.sender.sent.size(), 4);
    EXPECT_EQ(fake.sender.sent[3].frame.mid(10, 7).toHex(), QByteArray("00000000000000"));
    page->removeAllButton()->click();
    EXPECT_EQ(fake.sender.sent.size(), 4);  // an empty group: nothing to send
}

// Every write carries the full bitmap, so a late answer stored over the model would make the next
// write remove a lamp the user had just added.
TEST_F(GroupPage, AnAnswerToAnOlderWriteDoesNotDropALampMovedSince)
{
    show();
    page->grid()->selectRow(1);
    selectLamps(page->allLamps(), {1});
    page->addButton()->click();
    selectLamps(page->allLamps(), {8});
    page->addButton()->click();
    // The answer to the first move arrives late: lamp 8 must stay in the group.
    fake.dispatcher.dispatch(groupAnswer(2, true, {1}, "", true));
    EXPECT_EQ(fake.model.group(2)->lamps, std::set<int>({1, 8}));
    selectLamps(page->allLamps(), {9});
    page->addButton()->click();
    ASSERT_EQ(fake.sender.sent.size(), 3);
    // 81 80 means lamps 1, 8 and 9. Had the late answer been stored, it would read 80 80, without
    // lamp 8.
    EXPECT_EQ(fake.sender.sent[2].frame.mid(10, 7).toHex(), QByteArray("81800000000000"));
    fake.dispatcher.dispatch(groupAnswer(2, true, {1, 8}, "", true));
    fake.dispatcher.dispatch(groupAnswer(2, true, {1, 8, 9}, "", true));
    EXPECT_EQ(fake.model.group(2)->lamps, std::set<int>({1, 8, 9}));
    EXPECT_EQ(page->groupLamps()->count(), 3);
}

// No row is selected, so there is no group to move lamps into. The add-all button is tried as well
// because it does not depend on selected lamps.
TEST_F(GroupPage, MovesNeedACurrentGroup)
{
    selectLamps(page->allLamps(), {1});
    page->addButton()->click();
    page->addAllButton()->click();
    EXPECT_TRUE(fake.sender.sent.isEmpty());
}

TEST_F(GroupPage, AnswersFillTheTableAndKeepLamps51To56)
{
    fake.dispatcher.dispatch(groupAnswer(2, false, {1, 8, 9, 50, 55, 56}, "Front"));
    EXPECT_EQ(page->grid()->text(1, G::ColName), QStringLiteral("Front"));
    EXPECT_FALSE(page->grid()->isOn(1, G::ColEnabled));
    EXPECT_EQ(fake.model.group(2)->lamps, std::set<int>({1, 8, 9, 50, 55, 56}));
    page->grid()->selectRow(1);
    // The group has six lamps, but 55 and 56 have no record and so no item. They live on in the
    // model only.
    EXPECT_EQ(page->groupLamps()->count(), 4);
    // One past the last group and one before the first. Neither may end up in a row.
    fake.dispatcher.dispatch(groupAnswer(31, true, {1, 2, 3, 4, 5, 6, 7, 8}, "Bad"));
    fake.dispatcher.dispatch(groupAnswer(0, true, {1, 2, 3, 4, 5, 6, 7, 8}, "Bad"));
    for (int row = 0; row < G::kRows; ++row)
        EXPECT_NE(page->grid()->text(row, G::ColName), QStringLiteral("Bad"));
    // Adding keeps the bits of lamps without a record.
    selectLamps(page->allLamps(), {2});
    page->addButton()->click();
    ASSERT_EQ(fake.sender.sent.size(), 1);
    // Adding lamp 2 turns 81 into C1. The last byte stays 43: 40 for lamp 50, 02 for lamp 55 and
    // 01 for lamp 56. A bitmap built from the visible items would lose the last two.
    EXPECT_EQ(fake.sender.sent[0].frame.mid(10, 7).toHex(), QByteArray("c1800000000043"));
}

TEST_F(GroupPage, NameEditsAreCheckedAndSent)
{
    show();
    ASSERT_TRUE(editCell(page->grid(), 4, G::ColName, QStringLiteral("一二三四五六七八")));
    ASSERT_EQ(fake.sender.sent.size(), 1);
    // Row 4 is group 5, sent with its enabled byte still 01.
    EXPECT_EQ(fake.sender.sent[0].frame.mid(8, 2).toHex(), QByteArray("0501"));
    EXPECT_EQ(quint8(fake.sender.sent[0].frame.at(17)), 16);
    EXPECT_EQ(fake.model.group(5)->name, QStringLiteral("一二三四五六七八"));
    // Nine hanzi make 18 bytes in GBK, over the limit of 16. The edit itself succeeds, then the
    // text is refused and the cell goes back to the stored name.
    ASSERT_TRUE(editCell(page->grid(), 4, G::ColName, QStringLiteral("一二三四五六七八九")));
    EXPECT_EQ(fake.sender.sent.size(), 1);
    EXPECT_EQ(fake.prompts.told, QStringList{patch_texts::prompt() + "|" + patch_texts::nameTooLong()});
    EXPECT_EQ(page->grid()->text(4, G::ColName), QStringLiteral("一二三四五六七八"));
    clickCell(page->grid(), 4, G::ColEnabled);
    ASSERT_EQ(fake.sender.sent.size(), 2);
    EXPECT_EQ(quint8(fake.sender.sent[1].frame.at(9)), 0);
    EXPECT_FALSE(fake.model.group(5)->enabled);
}

TEST_F(GroupPage, DeletesAndTheirAnswers)
{
    page->deleteOneButton()->click();
    EXPECT_EQ(fake.prompts.told, QStringList{patch_texts::prompt() + "|" + patch_texts::chooseGroup()});
    page->grid()->selectRow(6);
    page->deleteOneButton()->click();
    ASSERT_EQ(fake.sender.sent.size(), 1);
    // Action F1 deletes a single group, here 07 in byte 8.
    EXPECT_EQ(fake.sender.sent[0].frame.mid(5, 5).toHex(), QByteArray("f101000701"));
    // Gives group 7 a name and a lamp, so that the delete-all answer after it has something to
    // clear.
    fake.dispatcher.dispatch(groupAnswer(7, true, {1}, "Seven"));
    fake.dispatcher.dispatch(sealed(QByteArray::fromHex("FD2860B302FF"), 40));
    EXPECT_EQ(page->grid()->text(6, G::ColName), QString());
    EXPECT_TRUE(fake.model.group(7)->lamps.empty());
    // Group 7 is still the selected row, so its lamp list has to empty along with the model.
    EXPECT_EQ(page->groupLamps()->count(), 0);
}

TEST_F(GroupPage, ListsFollowLampAnswersWhicheverPageWasBuiltFirst)
{
    // Built after this page, the lamp page comes second to every lamp answer.
    CDlgLampConfiguration lamps(fake.context);
    fake.dispatcher.dispatch(answer_frames::lamp({.action = 1, .number = 3, .dmxStart = 77, .name = "Moved", .slot = 2}));
    // Item 2 and row 2 both stand for lamp 3, so one answer must reach both pages.
    EXPECT_EQ(page->allLamps()->item(2)->text(), QStringLiteral("ID03#Moved-2-77"));
    EXPECT_EQ(lamps.grid()->text(2, CDlgLampConfiguration::ColName), QStringLiteral("Moved"));
}

TEST_F(GroupPage, ADamagedAnswerIsNeitherStoredNorWrittenBack)
{
    show();
    page->grid()->selectRow(1);
    selectLamps(page->allLamps(), {1});
    page->addButton()->click();
    // An answer to a write, arriving while the write of lamp 1 is outstanding, which is when the
    // page is waiting for one.
    fake.dispatcher.dispatch(answer_frames::damaged(groupAnswer(2, false, {1, 2, 3, 4, 5}, "Junk", true)));
    EXPECT_EQ(fake.model.group(2)->lamps, std::set<int>({1}));
    EXPECT_EQ(page->grid()->text(1, G::ColName), QString());
    EXPECT_EQ(page->groupLamps()->count(), 1);
    selectLamps(page->allLamps(), {8});
    page->addButton()->click();
    ASSERT_EQ(fake.sender.sent.size(), 2);
    // Enabled stays 01 and the lamps are 1 and 8, which gives 81. With the damaged lamps 1 to 5
    // taken over, the byte would be F9.
    EXPECT_EQ(fake.sender.sent[1].frame.mid(9, 8).toHex(), QByteArray("0181000000000000"));
}
