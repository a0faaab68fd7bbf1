/*
 * Drives the RDM search one answer at a time and checks what it sends, stores and reports. A
 * search asks for the count, then for UID, model text and device information of each index, and an
 * answer handed to the dispatcher triggers the next request at once. Records reach the data model
 * through the feed, while progress and the final text come from ProgressState. Time moves only
 * through scheduler.advance(), so resends and the time limit appear just in the tests that call
 * it.
 */
#include "answer_frames.h"
#include "fake_scheduler.h"
#include "recording_transfer_link.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/model/model_feed.h"
#include "vantor/rdm/rdm_search.h"

#include <gtest/gtest.h>

namespace {

// Builds the 19-byte device information with the two numbers the search stores, high byte first: a
// footprint of 512 becomes 2 and 0 in bytes 10 and 11. The address goes into bytes 14 and 15.
QByteArray information(int footprint, int address)
{
    QByteArray info(19, '\0');
    info[0] = 1;
    info[10] = char(footprint >> 8);
    info[11] = char(footprint & 0xFF);
    info[14] = char(address >> 8);
    info[15] = char(address & 0xFF);
    return info;
}

// uid merely refers to the values in the braces it was built from, so create a Fixture inside the
// call that uses it and don't keep one.
struct Fixture {
    std::initializer_list<int> uid;
    QByteArray model;
    int footprint;
    int address;
};

// The search over hand-fed answers on the fake clock.
class RdmSearchTest : public ::testing::Test {
protected:
    RdmSearchTest()
    {
        // Set before any test runs, since the answers dispatched here belong to RDM mode.
        dispatcher.setRdmMode(true);
        QObject::connect(&progress, &ProgressState::resultReady, [this](const QString& text) { results << text; });
    }

    void answer(const QByteArray& frame) { dispatcher.dispatch(frame); }
    // Answers the three steps of one index.
    void answerIndex(int index, const Fixture& f)
    {
        // The order is the one in which the search asks; an answer to a step it isn't waiting for
        // wouldn't move it on. The UID answer carries the index counted from 0.
        answer(answer_frames::rdm(0x00, 0x21, f.uid, QByteArray(1, char(index - 1))));
        answer(answer_frames::rdm(0x05, 0x21, f.uid, f.model));
        answer(answer_frames::rdm(0x01, 0x21, f.uid, information(f.footprint, f.address)));
    }
    // The parameter code (byte 4) of every frame sent, with the count query as 0xFE.
    std::vector<int> codesSent() const
    {
        std::vector<int> codes;
        for (const auto& sent : link.sender.sent)
            codes.push_back(std::uint8_t(sent.frame.at(4)));
        return codes;
    }

    // The order matters: slot holds on to link, scheduler and progress, and search to slot, feed
    // and dispatcher, so what is used is built first and destroyed last.
    FakeScheduler scheduler;
    RecordingTransferLink link;
    ReceiveDispatcher dispatcher;
    CDataModel model;
    ModelFeed feed{model};
    ProgressState progress;
    ExchangeSlot slot{link, scheduler, progress};
    RdmSearch search{slot, feed, dispatcher};
    QStringList results;
};

TEST_F(RdmSearchTest, ThreeFixturesFillThreeRecordsInOrder)
{
    EXPECT_TRUE(search.start());
    EXPECT_EQ(progress.operation(), 28);
    answer(answer_frames::rdmCount(3));
    answerIndex(1, {{1, 0, 0, 0, 0, 1}, "ABCDEFspot", 0x0200, 1});
    answerIndex(2, {{1, 0, 0, 0, 0, 2}, "ABCDEFwash", 16, 20});
    answerIndex(3, {{1, 0, 0, 0, 0, 3}, "ABCDEFbeam", 8, 40});

    // One count query and three requests for each of three devices, ten frames in all.
    EXPECT_EQ(codesSent(), (std::vector<int>{0xFE, 0x00, 0x05, 0x01, 0x00, 0x05, 0x01, 0x00, 0x05, 0x01}));
    ASSERT_EQ(model.rdmDevices().size(), 3u);
    const RdmDeviceRecord& first = model.rdmDevices().at(1);
    EXPECT_EQ(first.uid, (RdmUid{1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(first.model, QStringLiteral("spot"));
    EXPECT_EQ(first.footprint, 512);
    EXPECT_EQ(model.rdmDevices().at(3).startAddress, 40);
    // Three steps for each of three indexes; the count query isn't part of the range.
    EXPECT_EQ(progress.range(), 9);
    EXPECT_EQ(progress.position(), 9);
    EXPECT_EQ(results, QStringList{QStringLiteral("加载完成")});
    EXPECT_TRUE(slot.idle());
}

TEST_F(RdmSearchTest, NoFixturesEndsAtOnceWithSuccessAndAnEmptyTable)
{
    search.start();
    answer(answer_frames::rdmCount(3));
    answerIndex(1, {{1, 0, 0, 0, 0, 1}, "ABCDEFspot", 8, 1});
    answerIndex(2, {{1, 0, 0, 0, 0, 2}, "ABCDEFspot", 8, 1});
    answerIndex(3, {{1, 0, 0, 0, 0, 3}, "ABCDEFspot", 8, 1});
    ASSERT_EQ(model.rdmDevices().size(), 3u);

    search.start();
    // The three records of the first search go when the second starts, before its count has
    // arrived.
    EXPECT_TRUE(model.rdmDevices().empty());
    answer(answer_frames::rdmCount(0));
    EXPECT_EQ(results.size(), 2);
    EXPECT_EQ(results.last(), QStringLiteral("加载完成"));
    EXPECT_TRUE(slot.idle());
}

TEST_F(RdmSearchTest, AnIndexAnsweringAKnownUidIsSkipped)
{
    search.start();
    answer(answer_frames::rdmCount(3));
    answerIndex(1, {{1, 0, 0, 0, 0, 1}, "ABCDEFspot", 8, 1});
    answer(answer_frames::rdm(0x00, 0x21, {1, 0, 0, 0, 0, 1}, QByteArray(1, char(1))));  // index 2, same UID
    // A skipped index counts as done with its three steps, so the position is 6 of 9 and index 3
    // can still bring it to the full 9.
    EXPECT_EQ(progress.position(), 3 * 3 - 3);
    answerIndex(3, {{1, 0, 0, 0, 0, 3}, "ABCDEFbeam", 8, 9});

    // After the repeated UID the next request is again a UID (0x00): no model or information is
    // asked for the skipped index.
    EXPECT_EQ(codesSent(), (std::vector<int>{0xFE, 0x00, 0x05, 0x01, 0x00, 0x00, 0x05, 0x01}));
    ASSERT_EQ(model.rdmDevices().size(), 2u);
    // Record numbers stay without gaps: the device found at index 3 becomes record 2.
    EXPECT_EQ(model.rdmDevices().at(2).uid, (RdmUid{1, 0, 0, 0, 0, 3}));
    EXPECT_EQ(progress.position(), 9);
    EXPECT_EQ(results, QStringList{QStringLiteral("加载完成")});
}

TEST_F(RdmSearchTest, AnswersOfAnotherIndexOrFixtureAreIgnored)
{
    search.start();
    answer(answer_frames::rdmCount(2));
    answerIndex(1, {{1, 0, 0, 0, 0, 1}, "ABCDEFspot", 8, 1});
    // A late repeat for index 1 while index 2 is asked.
    answer(answer_frames::rdm(0x00, 0x21, {1, 0, 0, 0, 0, 9}, QByteArray(1, char(0))));
    // The late UID ending in 9 came with index 1 while index 2 was awaited, so it neither adds a
    // record nor ends the step.
    EXPECT_EQ(model.rdmDevices().size(), 1u);
    answer(answer_frames::rdm(0x00, 0x21, {1, 0, 0, 0, 0, 2}, QByteArray(1, char(1))));
    // Fixture 1's model while fixture 2's is asked.
    answer(answer_frames::rdm(0x05, 0x21, {1, 0, 0, 0, 0, 1}, "ABCDEFother"));
    // Model answers are matched by UID. The stray one changes nothing and leaves the step open, so
    // the right answer is still accepted afterwards.
    EXPECT_EQ(model.rdmDevices().at(2).model, QString());
    EXPECT_EQ(search.step(), RdmSearch::Step::Model);
    answer(answer_frames::rdm(0x05, 0x21, {1, 0, 0, 0, 0, 2}, "ABCDEFwash"));
    EXPECT_EQ(model.rdmDevices().at(2).model, QStringLiteral("wash"));
    EXPECT_EQ(model.rdmDevices().at(1).model, QStringLiteral("spot"));
}

TEST_F(RdmSearchTest, AFixtureThatDropsOutIsRetriedThenTheSearchFailsKeepingWhatWasFound)
{
    search.start();
    answer(answer_frames::rdmCount(2));
    answerIndex(1, {{1, 0, 0, 0, 0, 1}, "ABCDEFspot", 8, 1});
    // Taken after the first request for index 2 went out, so the difference below counts resends
    // alone: at 2, 4, 6, 8, 10, 12 and 14 s.
    const qsizetype before = link.sender.sent.size();
    scheduler.advance(14999);
    EXPECT_TRUE(results.isEmpty());
    // Resent every 2 s while the step is younger than the limit.
    EXPECT_EQ(link.sender.sent.size() - before, 7);
    EXPECT_EQ(link.sender.sent.last().frame, rdm::uidRequest(0xB3, 2));
    // Takes the step past 15 s, where it fails instead of being resent.
    scheduler.advance(2000);
    EXPECT_EQ(results, QStringList{QStringLiteral("加载失败")});
    EXPECT_TRUE(slot.idle());
    ASSERT_EQ(model.rdmDevices().size(), 1u);
    EXPECT_EQ(model.rdmDevices().at(1).model, QStringLiteral("spot"));
    // A failed search must leave no timer behind that goes on sending.
    const qsizetype after = link.sender.sent.size();
    scheduler.advance(10000);
    EXPECT_EQ(link.sender.sent.size(), after);
}

TEST_F(RdmSearchTest, AnUnansweredCountIsAskedAgain)
{
    search.start();
    scheduler.advance(2000);
    EXPECT_EQ(codesSent(), (std::vector<int>{0xFE, 0xFE}));
    answer(answer_frames::rdmCount(1));
    answer(answer_frames::rdmCount(5));  // only the first count counts
    // One device gives 1 * 3 steps; had the late count of 5 been taken, the range would be 15.
    EXPECT_EQ(progress.range(), 3);
}

TEST_F(RdmSearchTest, MoreThanAHundredFixturesAreCappedAtTheList)
{
    search.start();
    answer(answer_frames::rdmCount(150));
    // The count is kept as reported, while the work is limited to 100 devices: 100 * 3 = 300
    // steps.
    EXPECT_EQ(search.reportedCount(), 150);
    EXPECT_EQ(progress.range(), 300);
}

TEST_F(RdmSearchTest, AWrittenStartAddressReachesTheRecord)
{
    search.start();
    answer(answer_frames::rdmCount(1));
    answerIndex(1, {{1, 0, 0, 0, 0, 1}, "ABCDEFspot", 8, 1});
    search.startAddressWritten(RdmUid{1, 0, 0, 0, 0, 1}, 100);
    EXPECT_EQ(model.rdmDevices().at(1).startAddress, 100);
    // The record is found by UID, so an address written to a device that isn't in the list changes
    // no record.
    search.startAddressWritten(RdmUid{9, 0, 0, 0, 0, 1}, 200);
    EXPECT_EQ(model.rdmDevices().at(1).startAddress, 100);
}

}  // namespace
