// The configuration model fed the way the program feeds it: answers by frame, writes as sent.
#include "vantor/model/model_feed.h"

#include "answer_frames.h"
#include "common/gbk_text.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QByteArray figurePage(int page, int lastEntryLength, const QByteArray& lastEntry)
{
    QByteArray packet(526, '\0');
    packet.replace(0, 4, QByteArray::fromHex("AAF6F7AA"));
    packet[6] = 0x61;  // effect data
    packet[12] = char(page);
    packet[13 + 17 * 29] = char(lastEntryLength);  // entry 30: length, then 16 name bytes
    packet.replace(14 + 17 * 29, int(lastEntry.size()), lastEntry);
    return packet;
}

QByteArray lampAnswer(int action, int dmxStart, int lamp = 3)
{
    return answer_frames::lamp({.action = action, .number = lamp, .dmxStart = dmxStart, .channels = 8, .name = "Spot", .slot = 1});
}

LampValues lampWritten(int dmxStart, int lamp = 3)
{
    return LampValues{lamp, true, dmxStart, 8, QStringLiteral("Spot"), 1};
}

class ModelFeedTest : public ::testing::Test {
protected:
    CDataModel model;
    ModelFeed feed{model};
};

}  // namespace

TEST_F(ModelFeedTest, StartsWithDefaultsAndEmptyFigureNames)
{
    EXPECT_EQ(model.lamps()[0].number, -1);
    EXPECT_EQ(model.lamps()[0].librarySlot, -1);
    EXPECT_EQ(model.lamps()[0].channels, 0);
    EXPECT_EQ(model.groups()[29].number, 30);
    EXPECT_EQ(model.sceneModules()[29].groupNo, 30);
    EXPECT_EQ(model.sceneModules()[0].values, (std::array<qint32, 8>{1, 2, 2, 3, 2, 1, 1, 1}));
    EXPECT_EQ(model.channelData().size(), 960);
    EXPECT_EQ(model.figureNames(FigureTable::Motion).size(), 255u);
    EXPECT_EQ(model.figureNames(FigureTable::Motion).begin()->first, 1);
}

TEST_F(ModelFeedTest, SevenLibraryNamesArriveInTwoPages)
{
    QSignalSpy changed(&model, &CDataModel::libraryNamesChanged);
    QSignalSpy read(&feed, &ModelFeed::libraryPageRead);
    feed.libraryNamePage(answer_frames::libraryPage(1, 7, {"a", "b", "c", "d", "e"}));
    feed.libraryNamePage(answer_frames::libraryPage(2, 7, {"f", "g", "junk"}));
    EXPECT_EQ(model.libraryNames(), (QStringList{"a", "b", "c", "d", "e", "f", "g"}));
    EXPECT_EQ(changed.count(), 2);
    ASSERT_EQ(read.count(), 2);
    EXPECT_EQ(read.at(1), (QList<QVariant>{2, 7}));
    // A page beyond the table changes nothing; page 0 is no page.
    feed.libraryNamePage(answer_frames::libraryPage(60, 7, {"x"}));
    feed.libraryNamePage(answer_frames::libraryPage(0, 7, {"x"}));
    EXPECT_EQ(model.libraryNames(), (QStringList{"a", "b", "c", "d", "e", "f", "g"}));
    feed.libraryNamePage(answer_frames::libraryPage(1, 0, {}));
    EXPECT_TRUE(model.libraryNames().isEmpty());
}

TEST_F(ModelFeedTest, FigureNamesGoToTheTableAskedFor)
{
    std::optional<FigureTable> asked;
    feed.setFigureTableAsked([&asked] { return asked; });
    feed.figureNamePage(figurePage(2, 3, "end"));
    EXPECT_EQ(model.figureNames(FigureTable::Colour).at(60), QString()) << "nobody asked";
    asked = FigureTable::Colour;
    QSignalSpy read(&feed, &ModelFeed::figurePageRead);
    feed.figureNamePage(figurePage(2, 3, "end"));
    EXPECT_EQ(model.figureNames(FigureTable::Colour).at(60), QStringLiteral("end"));
    EXPECT_EQ(model.figureNames(FigureTable::Colour).at(31), QString());
    EXPECT_EQ(model.figureNames(FigureTable::Motion).at(60), QString());
    EXPECT_EQ(read.count(), 1);
    feed.figureNamePage(figurePage(5, 3, "bad"));
    QByteArray other = figurePage(1, 3, "bad");
    other[6] = 0x62;
    feed.figureNamePage(other);
    EXPECT_EQ(read.count(), 1);
    EXPECT_EQ(model.figureNames(FigureTable::Colour).at(30), QString());
}

TEST_F(ModelFeedTest, RecordNumbersOutsideTheTablesAreNotStored)
{
    QSignalSpy lamps(&model, &CDataModel::lampChanged);
    QSignalSpy read(&feed, &ModelFeed::lampRead);
    for (int number : {0, 51, 255})
        feed.lampAnswer(answer_frames::lamp({.number = number, .name = "X"}), false);
    feed.groupAnswer(answer_frames::group({.number = 31, .lamps = {1}}), false);
    feed.channelDataAnswer(answer_frames::sealed({0xFD, 46, 0x60, 0xB3, 0x04, 0x00, 31}, 46));
    EXPECT_EQ(lamps.count(), 0);
    EXPECT_EQ(read.count(), 0) << "no read can have asked for them";
    EXPECT_EQ(model.channelData(), QByteArray(960, '\0'));
    // Lamps 51-56 of a group bitmap stay in the group but have no lamp record to mark.
    feed.groupAnswer(answer_frames::group({.number = 2, .lamps = {50, 56}}), false);
    EXPECT_EQ(model.lamp(50)->groupNo, 2);
    EXPECT_EQ(model.group(2)->lamps, (std::set<qint32>{50, 56}));
}

TEST_F(ModelFeedTest, GroupWritesAndAnswersNameTheLampsTheyHold)
{
    feed.groupAnswer(answer_frames::group({.number = 1, .lamps = {1, 2, 3}}), false);
    QSignalSpy lamps(&model, &CDataModel::lampChanged);
    // Moving lamp 2 out and lamp 4 in: lamp 2 no longer names a group, lamp 4 names group 1.
    feed.groupSent(GroupValues{1, true, {1, 3, 4}, QStringLiteral("G")});
    EXPECT_EQ(model.lamp(2)->groupNo, -1);
    EXPECT_EQ(model.lamp(4)->groupNo, 1);
    EXPECT_EQ(model.lamp(1)->groupNo, 1);
    EXPECT_EQ(lamps.count(), 2);
    // The controller's answer names its lamps and leaves the others as they are.
    feed.groupAnswer(answer_frames::group({.number = 2, .lamps = {1}}), false);
    EXPECT_EQ(model.lamp(1)->groupNo, 2);
    EXPECT_EQ(model.group(1)->lamps, (std::set<qint32>{1, 3, 4}));
}

TEST_F(ModelFeedTest, DeleteAllAnswersClearTheTables)
{
    feed.lampAnswer(lampAnswer(0, 17), false);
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
    EXPECT_EQ(lampsCleared.count(), 1);
    EXPECT_EQ(groupsCleared.count(), 1);
}

// Writes of lamp 3 and the controller's answers in the orders a slow, lossy or silent
// controller produces them; after each step the model's address of lamp 3.
TEST_F(ModelFeedTest, AnAnswerCountsOnlyWhenNoNewerWriteIsOnItsWay)
{
    enum class Kind { Write, Echo, Read, LinkLost, DeleteAll };
    struct Step {
        Kind kind;
        int dmxStart;
        int expected;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    using K = Kind;
    const std::vector<Case> cases = {
        {"an echo after a newer write is dropped",
         {{K::Write, 300, 300}, {K::Write, 301, 301}, {K::Echo, 300, 301}, {K::Echo, 301, 301}}},
        {"a lost echo freezes nothing: the next edit's echo counts",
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
        {"a controller that never echoes: a read that finds the newest write settles it",
         {{K::Write, 300, 300}, {K::Write, 301, 301}, {K::Read, 301, 301}, {K::Read, 17, 17}}},
        {"the link going clears the writes on their way",
         {{K::Write, 300, 300}, {K::Write, 301, 301}, {K::LinkLost, 0, 301}, {K::Echo, 300, 300}}},
        {"all lamps deleted clears them too",
         {{K::Write, 300, 300}, {K::Write, 301, 301}, {K::DeleteAll, 0, -1}, {K::Echo, 300, 300}}},
    };
    for (const Case& c : cases) {
        CDataModel m;
        ModelFeed f(m);
        f.lampAnswer(lampAnswer(0, 17), false);
        int n = 0;
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case K::Write: f.lampSent(lampWritten(step.dmxStart)); break;
            case K::Echo: f.lampAnswer(lampAnswer(1, step.dmxStart), true); break;
            case K::Read: f.lampAnswer(lampAnswer(0, step.dmxStart), false); break;
            case K::LinkLost: f.linkLost(); break;
            case K::DeleteAll: f.allLampsDeleted(); break;
            }
            EXPECT_EQ(m.lamp(3)->dmxStart, step.expected) << c.name << ", step " << n;
            ++n;
        }
    }
}

TEST_F(ModelFeedTest, GroupWritesFollowTheSameRule)
{
    feed.groupSent(GroupValues{2, true, {1}, QString()});
    feed.groupSent(GroupValues{2, true, {1, 8}, QString()});
    feed.groupAnswer(answer_frames::group({.action = 1, .number = 2, .lamps = {1}}), true);
    EXPECT_EQ(model.group(2)->lamps, (std::set<qint32>{1, 8}));
    feed.groupAnswer(answer_frames::group({.action = 1, .number = 2, .lamps = {1, 8}}), true);
    feed.groupAnswer(answer_frames::group({.action = 1, .number = 2, .lamps = {1, 8, 9}}), true);
    EXPECT_EQ(model.group(2)->lamps, (std::set<qint32>{1, 8, 9})) << "nothing on its way: taken as it comes";
}

TEST_F(ModelFeedTest, ReadAnswersAreToldOnceStoredWriteAnswersAreNot)
{
    QSignalSpy read(&feed, &ModelFeed::lampRead);
    QSignalSpy changed(&model, &CDataModel::lampChanged);
    feed.lampAnswer(lampAnswer(1, 17, 4), true);
    EXPECT_EQ(read.count(), 0);
    feed.lampSent(lampWritten(300, 4));
    feed.lampSent(lampWritten(301, 4));
    feed.lampAnswer(lampAnswer(0, 17, 4), false);
    ASSERT_EQ(read.count(), 1) << "a read answer dropped for the model still answers the read";
    EXPECT_EQ(read.at(0).at(0).toInt(), 4);
    EXPECT_EQ(changed.count(), 3);
}
