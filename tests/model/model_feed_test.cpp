// The configuration model fed the way the program feeds it: answers by frame, writes as sent.
#include "vantor/link/link_status.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/model/model_feed.h"
#include "vantor/model/table_writes.h"

#include "answer_frames.h"
#include "common/gbk_text.h"
#include "fake_scheduler.h"
#include "recording_frame_sender.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Builds a page of 30 entries in which just the last one carries a name. An entry takes 17 bytes
// and the first begins at byte 13, so entry 30 begins at 13 + 17 * 29 = 506 and its name at 507.
QByteArray figurePage(int page, int lastEntryLength, const QByteArray& lastEntry)
{
    QByteArray packet(526, '\0');
    packet.replace(0, 4, QByteArray::fromHex("AAF6F7AA"));
    packet[6] = 0x61;  // effect data
    packet[12] = char(page);
    packet[13 + 17 * 29] = char(lastEntryLength);  // entry 30: length, then 16 name bytes
    // Replaces as many bytes as the name has, so the packet keeps its 526 bytes. The name may have
    // at most 16.
    packet.replace(14 + 17 * 29, int(lastEntry.size()), lastEntry);
    return packet;
}

// The tests use action 0 for the answer to a read and 1 for the answer to a write. ModelFeed is
// told which one it is by a separate flag, and the two must agree.
QByteArray lampAnswer(int action, int dmxStart, int lamp = 3)
{
    return answer_frames::lamp({.action = action, .number = lamp, .dmxStart = dmxStart, .channels = 8, .name = "Spot", .slot = 1});
}

// Carries the same channels, name and slot as lampAnswer(), so the tests can tell a write from an
// answer by the address alone.
LampValues lampWritten(int dmxStart, int lamp = 3)
{
    return LampValues{lamp, true, dmxStart, 8, QStringLiteral("Spot"), 1};
}

class ModelFeedTest : public ::testing::Test {
protected:
    // Must come before the feed, which is built on it.
    CDataModel model;
    ModelFeed feed{model};
};

}  // namespace

TEST_F(ModelFeedTest, StartsWithDefaultsAndEmptyFigureNames)
{
    // A lamp number of -1 marks a record that has not arrived yet. Groups differ: they carry their
    // number from the start, so entry 29 is already group 30.
    EXPECT_EQ(model.lamps()[0].number, -1);
    EXPECT_EQ(model.lamps()[0].librarySlot, -1);
    EXPECT_EQ(model.lamps()[0].channels, 0);
    EXPECT_EQ(model.groups()[29].number, 30);
    EXPECT_EQ(model.sceneModules()[29].groupNo, 30);
    EXPECT_EQ(model.sceneModules()[0].values, (std::array<qint32, 8>{1, 2, 2, 3, 2, 1, 1, 1}));
    EXPECT_EQ(model.channelData().size(), 960);
    // Figure names are looked up by number, counted from 1, and exist as empty texts before
    // anything is read.
    EXPECT_EQ(model.figureNames(FigureTable::Motion).size(), 255u);
    EXPECT_EQ(model.figureNames(FigureTable::Motion).begin()->first, 1);
}

TEST_F(ModelFeedTest, SevenLibraryNamesArriveInTwoPages)
{
    QSignalSpy changed(&model, &CDataModel::libraryNamesChanged);
    QSignalSpy read(&feed, &ModelFeed::libraryPageRead);
    feed.libraryNamePage(answer_frames::libraryPage(1, 7, {"a", "b", "c", "d", "e"}));
    // A page holds five names, so page 2 starts at name 6. The total of 7 ends the list after "g",
    // and "junk" in the eighth place is ignored.
    feed.libraryNamePage(answer_frames::libraryPage(2, 7, {"f", "g", "junk"}));
    EXPECT_EQ(model.libraryNames(), (QStringList{"a", "b", "c", "d", "e", "f", "g"}));
    EXPECT_EQ(changed.count(), 2);
    ASSERT_EQ(read.count(), 2);
    // The signal carries the page number and the total, from which a reader can tell whether
    // another page is due.
    EXPECT_EQ(read.at(1), (QList<QVariant>{2, 7}));
    // A page beyond the table changes nothing; page 0 is no page.
    feed.libraryNamePage(answer_frames::libraryPage(60, 7, {"x"}));
    feed.libraryNamePage(answer_frames::libraryPage(0, 7, {"x"}));
    EXPECT_EQ(model.libraryNames(), (QStringList{"a", "b", "c", "d", "e", "f", "g"}));
    // A total of 0 is a real answer: it empties the list instead of leaving the old names
    // standing.
    feed.libraryNamePage(answer_frames::libraryPage(1, 0, {}));
    EXPECT_TRUE(model.libraryNames().isEmpty());
}

TEST_F(ModelFeedTest, FigureNamesGoToTheTableAskedFor)
{
    std::optional<FigureTable> asked;
    // The callback reads the variable by reference, so assigning to it below changes what the feed
    // is told. The feed needs this because the page built here does not say which table it belongs
    // to.
    feed.setFigureTableAsked([&asked] { return asked; });
    feed.figureNamePage(figurePage(2, 3, "end"));
    EXPECT_EQ(model.figureNames(FigureTable::Colour).at(60), QString()) << "nobody asked";
    asked = FigureTable::Colour;
    QSignalSpy read(&feed, &ModelFeed::figurePageRead);
    feed.figureNamePage(figurePage(2, 3, "end"));
    // Entry 30 of page 2 is name (2 - 1) * 30 + 30 = 60.
    EXPECT_EQ(model.figureNames(FigureTable::Colour).at(60), QStringLiteral("end"));
    // Name 31 is the first entry of the same page; its length byte is 0, which gives an empty
    // name.
    EXPECT_EQ(model.figureNames(FigureTable::Colour).at(31), QString());
    EXPECT_EQ(model.figureNames(FigureTable::Motion).at(60), QString());
    EXPECT_EQ(read.count(), 1);
    feed.figureNamePage(figurePage(5, 3, "bad"));
    QByteArray other = figurePage(1, 3, "bad");
    // A different kind byte in an otherwise valid page. It is refused like page 5 above, so the
    // count of pages read stays at 1.
    other[6] = 0x62;
    feed.figureNamePage(other);
    EXPECT_EQ(read.count(), 1);
    // Name 30 is where "bad" would have landed had that packet been accepted.
    EXPECT_EQ(model.figureNames(FigureTable::Colour).at(30), QString());
}

TEST_F(ModelFeedTest, RecordNumbersOutsideTheTablesAreNotStored)
{
    QSignalSpy lamps(&model, &CDataModel::lampChanged);
    // Lamp records run from 1 to 50, so 0 and 51 are the nearest numbers outside. An unchecked
    // number would index past the table.
    QSignalSpy read(&feed, &ModelFeed::lampRead);
    for (int number : {0, 51, 255})
        feed.lampAnswer(answer_frames::lamp({.number = number, .name = "X"}), false);
    feed.groupAnswer(answer_frames::group({.number = 31, .lamps = {1}}), false);
    // The last byte given is the group number, 31, one past the last group. The channel data must
    // stay all zero.
    feed.channelDataAnswer(answer_frames::sealed({0xFD, 46, 0x60, 0xB3, 0x04, 0x00, 31}, 46));
    EXPECT_EQ(lamps.count(), 0);
    EXPECT_EQ(read.count(), 0) << "no read can have asked for them";
    EXPECT_EQ(model.channelData(), QByteArray(960, '\0'));
    // Lamps 51-56 of a group bitmap stay in the group but have no lamp record to mark.
    feed.groupAnswer(answer_frames::group({.number = 2, .lamps = {50, 56}}), false);
    // Lamp 50 is the last one with a record and gets its group number; lamp 56 appears in the
    // group's own set alone.
    EXPECT_EQ(model.lamp(50)->groupNo, 2);
    EXPECT_EQ(model.group(2)->lamps, (std::set<qint32>{50, 56}));
}

TEST_F(ModelFeedTest, GroupWritesAndAnswersNameTheLampsTheyHold)
{
    // Lamps 1, 2 and 3 now name group 1, which is the state the write below starts from.
    feed.groupAnswer(answer_frames::group({.number = 1, .lamps = {1, 2, 3}}), false);
    QSignalSpy lamps(&model, &CDataModel::lampChanged);
    // Moving lamp 2 out and lamp 4 in: lamp 2 no longer names a group, lamp 4 names group 1.
    feed.groupWritten(GroupValues{1, true, {1, 3, 4}, QStringLiteral("G")});
    EXPECT_EQ(model.lamp(2)->groupNo, -1);
    EXPECT_EQ(model.lamp(4)->groupNo, 1);
    EXPECT_EQ(model.lamp(1)->groupNo, 1);
    // One signal for lamp 2 and one for lamp 4. Lamps 1 and 3 keep their group and are not
    // reported.
    EXPECT_EQ(lamps.count(), 2);
    // The controller's answer names its lamps and leaves the others as they are.
    feed.groupAnswer(answer_frames::group({.number = 2, .lamps = {1}}), false);
    EXPECT_EQ(model.lamp(1)->groupNo, 2);
    // Group 1 still lists lamp 1 although the lamp now names group 2, because an answer replaces
    // the set of its own group and leaves the other groups' sets untouched.
    EXPECT_EQ(model.group(1)->lamps, (std::set<qint32>{1, 3, 4}));
}

TEST_F(ModelFeedTest, DeleteAllAnswersClearTheTables)
{
    feed.lampAnswer(lampAnswer(0, 17), false);
    // Comes after the lamp's answer and gives lamp 3 the group number 7, which the deletion must
    // take away again.
    feed.groupAnswer(answer_frames::group({.number = 7, .lamps = {3}, .name = "Seven"}), false);
    QSignalSpy lampsCleared(&model, &CDataModel::lampsCleared);
    QSignalSpy groupsCleared(&model, &CDataModel::groupsCleared);
    feed.allLampsDeleted();
    feed.allGroupsDeleted();
    EXPECT_EQ(model.lamp(3)->dmxStart, -1);
    EXPECT_EQ(model.lamp(3)->librarySlot, -1);
    EXPECT_EQ(model.lamp(3)->groupNo, -1);
    EXPECT_TRUE(model.group(7)->name.isEmpty());
    EXPECT_TRUE(model.group(7)->lamps.empty());
    // Clearing is told once for the whole table, not once per lamp.
    EXPECT_EQ(lampsCleared.count(), 1);
    EXPECT_EQ(groupsCleared.count(), 1);
}

namespace {

// A link that starts out connected and changes state when the test says so.
class LinkUp : public LinkStatus {
public:
    std::uint8_t modelCode() const override { return answer_frames::kModel; }
    bool isConnected() const override { return up_; }
    bool rdmMode() const override { return false; }
    void expectRefreshAnswer() override {}
    void set(bool up)
    {
        // Set before the signal, so a slot that asks isConnected() sees the new state.
        up_ = up;
        emit connectedChanged(up);
    }

private:
    bool up_ = true;
};

// The model with its record rule, as the program wires it.
struct RuledModel {
    FakeScheduler scheduler;
    RecordingFrameSender sender;
    LinkUp link;
    CDataModel model;
    ModelFeed feed{model};
    // Declared last because it takes the sender, scheduler, link and feed above; it is therefore
    // destroyed before them.
    TableWrites writes{sender, scheduler, link, feed};
};

}  // namespace

// Writes of lamp 3 and the controller's answers in the orders a slow, lossy or silent
// controller produces them; after each step the model's address of lamp 3.
TEST(RuledModelTest, AnAnswerCountsOnlyWhenNoNewerWriteIsOnItsWay)
{
    // Write is an edit by the user, Echo the controller's answer to a write, Read its answer to a
    // read. Wait moves the fake clock, and LinkLost takes the link down and up again.
    enum class Kind { Write, Echo, Read, Wait, LinkLost, DeleteAll };
    struct Step {
        Kind kind;
        // The lamp's address for Write, Echo and Read, milliseconds for Wait, and unused for the
        // other two.
        int value;
        int expected;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    using K = Kind;
    // An echo that matches the newest write settles the older ones as well: after writes 300 and
    // 301, echo 301 leaves nothing waiting, even though echo 300 never came. An echo of an older
    // write is dropped, and so is a read while a write is waiting. With one write waiting, a
    // differing echo is taken as the controller's own version, as with 299 after 300. After a lost
    // link or a delete of all lamps, a late echo is still ignored while a read counts.
    const std::vector<Case> cases = {
        {"an echo after a newer write is dropped",
         {{K::Write, 300, 300}, {K::Write, 301, 301}, {K::Echo, 300, 301}, {K::Echo, 301, 301}}},
        {"a lost echo freezes nothing: the next edit's answer counts",
         {{K::Write, 300, 300}, {K::Write, 301, 301}, {K::Echo, 301, 301}, {K::Write, 302, 302}, {K::Echo, 303, 303},
          {K::Read, 305, 305}}},
        {"answers lagging by one",
         {{K::Write, 1, 1}, {K::Write, 2, 2}, {K::Echo, 1, 2}, {K::Write, 3, 3}, {K::Echo, 2, 3}, {K::Echo, 3, 3},
          {K::Read, 9, 9}}},
        {"answers lagging by two",
         {{K::Write, 1, 1}, {K::Write, 2, 2}, {K::Write, 3, 3}, {K::Echo, 1, 3}, {K::Echo, 2, 3}, {K::Echo, 3, 3},
          {K::Read, 9, 9}}},
        {"the controller's own version of the only write counts", {{K::Write, 300, 300}, {K::Echo, 299, 299}}},
        {"a read asked before the write and answered after it is dropped",
         {{K::Write, 300, 300}, {K::Read, 17, 300}, {K::Echo, 300, 300}, {K::Read, 17, 17}}},
        {"a write never echoed stops counting after the answer window",
         {{K::Write, 300, 300}, {K::Read, 17, 300}, {K::Wait, 3000, 300}, {K::Read, 17, 17}}},
        {"the link going forgets the writes; the reads after connecting count",
         {{K::Write, 300, 300}, {K::Write, 301, 301}, {K::LinkLost, 0, 301}, {K::Echo, 300, 301}, {K::Read, 300, 300}}},
        {"all lamps deleted forgets them too",
         {{K::Write, 300, 300}, {K::DeleteAll, 0, -1}, {K::Echo, 300, -1}, {K::Read, 17, 17}}},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so writes still waiting at the end of one cannot affect the
        // next.
        RuledModel r;
        // Lamp 3 must have its record first. Otherwise the first write would be held back and the
        // model would not change at once.
        r.feed.lampAnswer(lampAnswer(0, 17), false);
        int n = 0;
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case K::Write: r.writes.writeLamp(lampWritten(step.value)); break;
            case K::Echo: r.feed.lampAnswer(lampAnswer(1, step.value), true); break;
            case K::Read: r.feed.lampAnswer(lampAnswer(0, step.value), false); break;
            case K::Wait: r.scheduler.advance(step.value); break;
            case K::LinkLost:
                // Going down is what forgets the waiting writes. Coming up again lets the steps
                // that follow run on a connected link.
                r.link.set(false);
                r.link.set(true);
                break;
            case K::DeleteAll: r.feed.allLampsDeleted(); break;
            }
            // Checked after each step, not just at the end, since a wrong value in between could
            // be overwritten by the next step. Steps are counted from 0 in the message.
            EXPECT_EQ(r.model.lamp(3)->dmxStart, step.expected) << c.name << ", step " << n;
            ++n;
        }
    }
}

TEST(RuledModelTest, GroupWritesFollowTheSameRule)
{
    RuledModel r;
    // Gives group 2 a record, so both writes below are sent directly.
    r.feed.groupAnswer(answer_frames::group({.number = 2}), false);
    r.writes.writeGroup(GroupValues{2, true, {1}, QString()});
    r.writes.writeGroup(GroupValues{2, true, {1, 8}, QString()});
    r.feed.groupAnswer(answer_frames::group({.action = 1, .number = 2, .lamps = {1}}), true);
    // The first echo belongs to the older write and would have taken lamp 8 out again.
    EXPECT_EQ(r.model.group(2)->lamps, (std::set<qint32>{1, 8}));
    r.feed.groupAnswer(answer_frames::group({.action = 1, .number = 2, .lamps = {1, 8}}), true);
    // The echo before this one matched the newest write and settled it, so this differing answer
    // is accepted.
    r.feed.groupAnswer(answer_frames::group({.action = 1, .number = 2, .lamps = {1, 8, 9}}), true);
    EXPECT_EQ(r.model.group(2)->lamps, (std::set<qint32>{1, 8, 9})) << "nothing on its way: taken as it comes";
}

TEST(RuledModelTest, AnEditBeforeItsRecordArrivedWaitsForItAndIsWrittenOntoIt)
{
    RuledModel r;
    // Lamp 4 has no record yet; nothing has been read in this test.
    LampValues edit = lampWritten(300, 4);
    r.writes.writeLamp(edit);
    ASSERT_EQ(r.sender.sent.size(), 1);
    // The last three bytes are the sub-command, action 00 for a read, and lamp 4.
    EXPECT_EQ(r.sender.sent[0].frame.left(7).toHex(), QByteArray("fa2060b3010004")) << "lamp 4 is read first";
    // The edit does not show in the model while its record is missing.
    EXPECT_EQ(r.model.lamp(4)->number, -1);
    r.feed.lampAnswer(lampAnswer(0, 17, 4), false);
    ASSERT_EQ(r.sender.sent.size(), 2);
    // The arriving record releases the edit. The answer's address 17 is replaced by 300, both in
    // the frame sent and in the model.
    EXPECT_EQ(r.sender.sent[1].frame, lampWrite(answer_frames::kModel, edit));
    EXPECT_EQ(r.model.lamp(4)->dmxStart, 300);
}

TEST(RuledModelTest, ADamagedAnswerAsksAgainForTheRecordAnEditWaitsFor)
{
    RuledModel r;
    ReceiveDispatcher dispatcher;
    // Answers must come in through the dispatcher here, because a damaged one is recognised before
    // it reaches the feed's own methods.
    r.feed.connectRoutes(dispatcher, &r.feed);
    // Lamp 3 has its record and no edit waiting, so the damaged answer must not cause a read of
    // it.
    r.feed.lampAnswer(lampAnswer(0, 17, 3), false);
    r.writes.writeLamp(lampWritten(300, 4));
    ASSERT_EQ(r.sender.sent.size(), 1);
    dispatcher.dispatch(answer_frames::damaged(lampAnswer(0, 17, 4)));
    EXPECT_EQ(r.model.lamp(4)->number, -1);
    ASSERT_EQ(r.sender.sent.size(), 2) << "lamp 4 is asked again, and only lamp 4";
    // The same read request goes out again, not the write: the edit still waits for an intact
    // record.
    EXPECT_EQ(r.sender.sent[1].frame, r.sender.sent[0].frame);
}

TEST(RuledModelTest, WithNoControllerNothingIsWrittenOrHeld)
{
    RuledModel r;
    r.feed.lampAnswer(lampAnswer(0, 17), false);
    r.link.set(false);
    // The edit is given up as a whole: nothing is sent and the model keeps 17, so it does not show
    // a value the controller never got.
    r.writes.writeLamp(lampWritten(300));
    EXPECT_TRUE(r.sender.sent.isEmpty());
    EXPECT_EQ(r.model.lamp(3)->dmxStart, 17);
    r.link.set(true);
    // An arriving record is what would release a held edit, so this answer would bring one to
    // light.
    r.feed.lampAnswer(lampAnswer(0, 17), false);
    EXPECT_TRUE(r.sender.sent.isEmpty()) << "no edit was held for after connecting";
}

TEST_F(ModelFeedTest, ReadAnswersAreToldWriteAnswersAreNot)
{
    QSignalSpy read(&feed, &ModelFeed::lampRead);
    // The answer to a write must not pass for the answer to a read, or a reader counting its
    // answers would move on too early.
    feed.lampAnswer(lampAnswer(1, 17, 4), true);
    EXPECT_EQ(read.count(), 0);
    feed.lampAnswer(lampAnswer(0, 17, 4), false);
    ASSERT_EQ(read.count(), 1);
    // The signal's argument is the lamp number.
    EXPECT_EQ(read.at(0).at(0).toInt(), 4);
}
