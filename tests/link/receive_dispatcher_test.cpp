/*
 * Feeds bursts of bytes to a ReceiveDispatcher and checks which route each frame takes, what
 * record its handler gets and what is logged. The fixture records deliveries on all routes, so a
 * frame on a wrong route shows up just as a missing one does. A burst is walked from front to
 * back: a frame is cut out, checked and handed to its handlers, then the pass moves on. RDM mode,
 * the closing flag and what was learned about checksums last from one burst to the next, so the
 * order of dispatch calls within a test matters.
 */
#include "link_test_bytes.h"

#include "common/controller_protocol.h"
#include "vantor/link/receive_dispatcher.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// One handler call. The record is kept by value, so a test can compare it after the dispatch has
// returned.
struct Delivered {
    ReceiveRoute route;
    QByteArray record;
};

// A dispatcher with a recording handler on every route.
class Dispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs up to Count, so a route added to the enumeration is recorded without a change here.
        for (int r = 0; r < int(ReceiveRoute::Count); ++r) {
            const auto route = ReceiveRoute(r);
            dispatcher.addHandler(route, &page, [this, route](const QByteArray& record) {
                delivered.push_back({route, record});
            });
        }
        dispatcher.setLogSink([this](const QString& line) { log.push_back(line); });
        // The lambda reads nowMs at each call, so a test moves time by assigning to it.
        dispatcher.setClock([this] { return nowMs; });
    }

    // The routes in order of delivery, for comparing a whole burst in one assertion. Entries pile
    // up over several dispatches until a test clears delivered.
    std::vector<ReceiveRoute> routes() const
    {
        std::vector<ReceiveRoute> out;
        for (const auto& d : delivered)
            out.push_back(d.route);
        return out;
    }

    // Context of the recording handlers. It lives as long as the fixture, so they stay registered
    // for the whole test.
    QObject page;
    ReceiveDispatcher dispatcher;
    std::vector<Delivered> delivered;
    std::vector<QString> log;
    qint64 nowMs = 0;
};

// --- The bursts of the worked edge cases -------------------------------------------------

TEST_F(Dispatch, TwoFramesAndThreeStrayBytes)
{
    const QByteArray first = reply(20, 0x64, 0x01, {0, 7});
    const QByteArray second = reply(20, 0x64, 0x02, {0});
    // The three stray bytes are FD 14 64, the start of a frame that announces 20 bytes. Nothing is
    // delivered for them, and the two whole frames in front are unaffected.
    dispatcher.dispatch(first + second + reply(20, 0x64, 0x01).left(3));
    ASSERT_EQ(routes(), (std::vector{ReceiveRoute::SceneFunctionSettings, ReceiveRoute::CentralControlSettings}));
    EXPECT_EQ(delivered[0].record, first);
    EXPECT_EQ(delivered[1].record, second);
}

TEST_F(Dispatch, ZeroLengthByteEndsThePass)
{
    // Byte 1 of a chunk is its length. A length of zero would not move the pass forward, so it
    // ends there, and the intact frame behind is given up with the rest of the burst.
    dispatcher.dispatch(bytesOf({0x00, 0x00}) + reply(20, 0x64, 0x01));
    EXPECT_TRUE(delivered.empty());
}

TEST_F(Dispatch, StrayBytesAreSkippedByTheirLengthByte)
{
    const QByteArray frame = reply(20, 0x64, 0x01, {0, 3});
    // 55 starts no frame, so its length byte 03 is used to step over three bytes, which lands
    // exactly on the FD of the real frame.
    dispatcher.dispatch(bytesOf({0x55, 0x03, 0x00}) + frame);
    ASSERT_EQ(routes(), (std::vector{ReceiveRoute::SceneFunctionSettings}));
    EXPECT_EQ(delivered[0].record, frame);
}

TEST_F(Dispatch, PacketSplitOverTwoBurstsIsDroppedInBoth)
{
    QByteArray packet(527, char(0x11));  // payload bytes that skip by their own length
    packet.replace(0, 4, bytesOf({0xAA, 0xF2, 0xF1, 0xAA}));
    // The sum of a 527-byte packet covers bytes 0 to 522 and sits at 523, not in the last byte.
    packet[523] = char(controller_protocol::checksum(packet, 523));
    dispatcher.dispatch(packet.left(300));
    // The second part has 227 bytes. Thirteen steps of 17 (0x11) reach offset 221, where another
    // 17 would run past the end. Nothing was kept from the first part for it to be joined to.
    dispatcher.dispatch(packet.mid(300));
    EXPECT_TRUE(delivered.empty());
    dispatcher.dispatch(packet);
    ASSERT_EQ(routes(), (std::vector{ReceiveRoute::FileDataPacket}));
    EXPECT_EQ(delivered[0].record, packet);
}

TEST_F(Dispatch, SceneKeyReportFromB6OrBAIsConsumedButNotReported)
{
    const QByteArray after = reply(20, 0x64, 0x02);
    for (int ignored : {0xB6, 0xBA}) {
        delivered.clear();
        // The report takes six bytes and its byte 1 is not a length. Read as one, B6 would mean
        // 182 bytes, more than the burst holds, and the answer behind would be lost.
        dispatcher.dispatch(bytesOf({0xFC, ignored, 0x01, 0x02, 0xB9, 0x00}) + after);
        EXPECT_EQ(routes(), (std::vector{ReceiveRoute::CentralControlSettings})) << ignored;
    }
    delivered.clear();
    const QByteArray key = bytesOf({0xFC, 0x05, 0x01, 0x02, 0xB9, 0x00});
    dispatcher.dispatch(key + after);
    ASSERT_EQ(routes(), (std::vector{ReceiveRoute::SceneKeyReport, ReceiveRoute::CentralControlSettings}));
    EXPECT_EQ(delivered[0].record, key);
}

TEST_F(Dispatch, RateAcknowledgementFor115200IsIgnored)
{
    // Differs from an accepted acknowledgement in byte 6 alone: the table below routes A5 and AB,
    // while A6 is dropped.
    dispatcher.dispatch(reply(20, 0x64, 0x03, {1, 0xA6}));
    EXPECT_TRUE(delivered.empty());
}

TEST_F(Dispatch, ClosingIgnoresEverything)
{
    dispatcher.setClosing(true);
    dispatcher.dispatch(reply(20, 0x64, 0x01));
    EXPECT_TRUE(delivered.empty());
    // Not even the line with the number of received bytes is written while closing.
    EXPECT_TRUE(log.empty());
}

// --- Mended copies ------------------------------------------------------------------------

TEST_F(Dispatch, FixedCopyIsZeroFilledPastTheFrameNotFilledFromTheNextOne)
{
    const QByteArray shortResult = reply(20, 0x64, 0x06, {1, 2, 3});
    // Filled with 77, so bytes read past the end of the short frame would show up in its record.
    const QByteArray next = reply(20, 0x64, 0x02, {}, 0xB3, char(0x77));
    dispatcher.dispatch(shortResult + next);
    ASSERT_EQ(routes(), (std::vector{ReceiveRoute::EffectChannelTestResult, ReceiveRoute::CentralControlSettings}));
    // This route's record has 64 bytes: 20 from the frame and 44 zeros.
    EXPECT_EQ(delivered[0].record, shortResult + QByteArray(44, '\0'));
}

TEST_F(Dispatch, AFrameLongerThanTheBurstIsNeverHandledAsIfWhole)
{
    // A controller that does not check the sum would otherwise take the first 10 bytes.
    dispatcher.dispatch(unsealed(reply(10, 0xC9, 0x00)) + unsealed(reply(20, 0x64, 0x03, {1, 0xA5})));
    // With the sum out of play, the length alone has to reject the cut frame below.
    ASSERT_EQ(dispatcher.replyChecks().replyMode(), ReplyChecks::Mode::NotChecked);
    delivered.clear();
    const QByteArray answer = reply(64, 0x64, 0xF6, {1, 2});
    // The cut answer still announces 64 bytes but has ten. Sent whole right afterwards it is
    // delivered, so the cut is what stopped it here.
    dispatcher.dispatch(reply(20, 0x64, 0x02) + answer.left(10));
    EXPECT_EQ(routes(), (std::vector{ReceiveRoute::CentralControlSettings}));
    dispatcher.dispatch(answer);
    EXPECT_EQ(routes(), (std::vector{ReceiveRoute::CentralControlSettings, ReceiveRoute::DmxChannelTestResult}));
}

TEST_F(Dispatch, RdmCopiesNeverExceedTheirRecord)
{
    dispatcher.setRdmMode(true);
    // Length byte 255 with 300 bytes following: at most 60 (device data) or 50 (replies).
    const QByteArray device = reply(255, 0xCD, 0xFE, {0x41}, 0xB3, char(0x5A));
    const QByteArray answer = reply(255, 0xCC, 0x01, {0x21}, 0xB3, char(0x6B));
    // 255 bytes and 45 more make 300. There is plenty to copy, so the limit of 60 has to come from
    // the record and not from the end of the burst.
    dispatcher.dispatch(device + QByteArray(45, char(0x01)));
    dispatcher.dispatch(answer);
    ASSERT_EQ(routes(), (std::vector{ReceiveRoute::RdmDeviceData, ReceiveRoute::RdmReply}));
    EXPECT_EQ(delivered[0].record, device.left(60));
    EXPECT_EQ(delivered[1].record, answer.left(50));

    // A short frame: its own bytes, then zeros.
    delivered.clear();
    const QByteArray small = reply(12, 0xCD, 0xFE, {0x41}, 0xB3, char(0x5A));
    // The second frame starts at byte 12, inside the 60 bytes of the first one's record. It must
    // not leak into that copy and must still be found, so the pass moves on by the frame's length
    // and not by the record's.
    dispatcher.dispatch(small + reply(20, 0x60, 0x11, {0, 0xF0}));
    ASSERT_EQ(routes(), (std::vector{ReceiveRoute::RdmDeviceData, ReceiveRoute::RdmModeSwitch}));
    EXPECT_EQ(delivered[0].record, small + QByteArray(48, '\0'));
}

// --- RDM framing --------------------------------------------------------------------------

TEST_F(Dispatch, RdmModeCutsEverythingByLengthAndRoutesOnlyRdmReplies)
{
    dispatcher.setRdmMode(true);
    QByteArray packet(527, char(0x11));
    packet.replace(0, 4, bytesOf({0xAA, 0xFF, 0x55, 0xAA}));
    packet[1] = char(0x06);  // in RDM mode only the length byte counts
    // Begins with AA like a data packet, but announces six bytes and has six, so the pass steps
    // over it and lands on the next frame.
    const QByteArray stray = bytesOf({0xAA, 0x06, 0x55, 0xAA, 0x00, 0x00});
    // Of the four frames behind the stray bytes two are delivered: CC/03 with 31 and CD/FE with
    // 21. The frames 64/01 and CC/0A are cut out by their length and passed over.
    dispatcher.dispatch(stray + reply(20, 0x64, 0x01) + reply(16, 0xCC, 0x03, {0x31}) +
                        reply(16, 0xCC, 0x0A, {0x21}) + reply(16, 0xCD, 0xFE, {0x21}));
    EXPECT_EQ(routes(), (std::vector{ReceiveRoute::RdmPage, ReceiveRoute::RdmDeviceData}));

    delivered.clear();
    // Shares command 64 with the frame passed over above, yet is let through, so a restart is
    // noticed in RDM mode too.
    dispatcher.dispatch(reply(20, 0x64, 0x0B));
    EXPECT_EQ(routes(), (std::vector{ReceiveRoute::RestartNotice}));

    delivered.clear();
    dispatcher.setRdmMode(false);
    // Leaving the mode reverses the choice: the CC reply is now passed over and 64/01 is
    // delivered.
    dispatcher.dispatch(reply(16, 0xCC, 0x03, {0x31}) + reply(20, 0x64, 0x01));
    EXPECT_EQ(routes(), (std::vector{ReceiveRoute::SceneFunctionSettings}));
}

// --- Handlers, failures, log ---------------------------------------------------------------

TEST_F(Dispatch, HandlerThatThrowsIsLoggedAndEndsThePass)
{
    // Uses its own dispatcher, so the throwing handler is the sole one on its route and the log
    // holds nothing else.
    ReceiveDispatcher own;
    std::vector<QString> lines;
    int later = 0;
    own.setLogSink([&](const QString& line) { lines.push_back(line); });
    own.addHandler(ReceiveRoute::SceneFunctionSettings, nullptr,
                   [](const QByteArray&) { throw std::runtime_error(std::string(300, 'x')); });
    own.addHandler(ReceiveRoute::CentralControlSettings, nullptr, [&](const QByteArray&) { ++later; });
    own.dispatch(reply(20, 0x64, 0x01) + reply(20, 0x64, 0x02));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], QStringLiteral("Received: 40"));
    // The exception's text is cut from 300 to 255 characters, and the logged line ends with a line
    // break.
    EXPECT_EQ(lines[1], QStringLiteral("OnReceice: ") + QString(255, QLatin1Char('x')) + QStringLiteral("\n"));
    // The second frame of the burst was not handled, because the exception ended the pass. The
    // next burst is processed as usual, so the failure does not outlast its own burst.
    EXPECT_EQ(later, 0);
    own.dispatch(reply(20, 0x64, 0x02));
    EXPECT_EQ(later, 1);
}

TEST_F(Dispatch, ReceiveLineAtMostEveryFiftySeconds)
{
    // A line needs more than 50000 ms since the last one logged. At 50000 there is none and at
    // 50001 there is one; at 100001 the gap is again exactly 50000, and at 100002 it is enough.
    // The unlogged bursts at 1000 and 50000 do not restart the interval.
    const std::vector<std::pair<qint64, bool>> steps = {
        {0, true}, {1000, false}, {50000, false}, {50001, true}, {100001, false}, {100002, true}};
    for (auto [at, logged] : steps) {
        log.clear();
        nowMs = at;
        dispatcher.dispatch(bytesOf({0x01, 0x02}));
        EXPECT_EQ(log.size(), logged ? 1u : 0u) << at;
    }
    EXPECT_EQ(log.back(), QStringLiteral("Received: 2"));
    log.clear();
    // Far past the interval, so it is the empty burst, and not the time, that keeps the log empty.
    nowMs = 900000;
    dispatcher.dispatch(QByteArray());
    EXPECT_TRUE(log.empty());
}

TEST_F(Dispatch, HandlersRunInOrderAndGoWithTheirContext)
{
    ReceiveDispatcher own;
    std::vector<int> calls;
    // Held by pointer so that it can be destroyed between the two bursts, which must take its
    // handler along.
    auto first = std::make_unique<QObject>();
    QObject second;
    own.addHandler(ReceiveRoute::SceneLightRecord, first.get(), [&](const QByteArray&) { calls.push_back(1); });
    own.addHandler(ReceiveRoute::SceneLightRecord, &second, [&](const QByteArray&) { calls.push_back(2); });
    own.dispatch(reply(95, 0x31, 0x05));
    first.reset();
    own.dispatch(reply(95, 0x32, 0x05));
    // The first burst runs both handlers in the order they were added, giving 1 and 2. The second
    // reaches the handler whose context still lives, giving 2. Commands 31 and 32 share this
    // route.
    EXPECT_EQ(calls, (std::vector{1, 2, 2}));
}

TEST_F(Dispatch, ReceiveObserverSeesEveryNonEmptyBurst)
{
    std::vector<int> seen;
    // The observer is told the size of the burst whether or not anything in it is routed: the
    // bytes 1, 2, 3 form no frame and still count as 3.
    dispatcher.setReceiveObserver([&](int count) { seen.push_back(count); });
    dispatcher.dispatch(bytesOf({1, 2, 3}));
    dispatcher.dispatch(QByteArray());
    dispatcher.dispatch(reply(20, 0x64, 0x01));
    EXPECT_EQ(seen, (std::vector{3, 20}));
}

// --- The routing table --------------------------------------------------------------------

struct RouteCase {
    // One row of the table. No route means that nothing may be delivered. The record size is that
    // of what the handler gets, which can exceed the frame; in rows without a route it is 0 and
    // not compared.
    QByteArray burst;
    std::optional<ReceiveRoute> route;
    int recordSize;
};

// Built on the recording fixture, so each row runs on a fresh dispatcher, outside RDM mode and
// before any handshake.
class RoutingTable : public Dispatch, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RoutingTable, RoutesWithTheRecordSize)
{
    const RouteCase& c = GetParam();
    dispatcher.dispatch(c.burst);
    if (!c.route) {
        EXPECT_TRUE(delivered.empty());
        return;
    }
    // Exactly one delivery, so a frame that matched two routes would fail as well.
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].route, *c.route);
    EXPECT_EQ(delivered[0].record.size(), c.recordSize);
}

// A data packet; 527-byte ones end with their sum at 523, as the controller sends them.
QByteArray packetOf(std::initializer_list<int> head, int length, std::vector<std::pair<int, int>> bytes = {})
{
    // Starts as zeros. The index and value pairs are written before the sum is computed, so the
    // sum covers them.
    QByteArray p(length, '\0');
    p.replace(0, 4, bytesOf(head));
    for (auto [i, v] : bytes)
        p[i] = char(v);
    // Packets of another length, such as the 526-byte ones, carry no sum here.
    if (length == 527)
        p[523] = char(controller_protocol::checksum(p, 523));
    return p;
}

QByteArray airConditioner(int lastByte)
{
    // Nine bytes, as byte 1 says. The routed form ends with B9, and lastByte lets a row break just
    // that.
    return bytesOf({0xCA, 0x09, 1, 2, 3, 4, 5, 6, lastByte});
}

using R = ReceiveRoute;
// Many rows come in pairs, a match and a near miss: 527 bytes against 526, byte 8 reading 0E
// against 0D, a closing B9 against B8, a payload byte 9D against 9C. This pins down which byte
// decides. Where the last number exceeds the frame, the record is padded: the 10-byte connection
// reply arrives as 20 bytes and the 20-byte device information as 90. Frames that end with a sum
// need a correct one in these rows, since a damaged frame is dropped before routing can be seen.
INSTANTIATE_TEST_SUITE_P(
    NormalMode, RoutingTable,
    ::testing::Values(
        RouteCase{packetOf({0xAA, 0xFF, 0x55, 0xAA}, 527), R::ConfigurationPacket, 527},
        RouteCase{packetOf({0xAA, 0xFF, 0x55, 0xAA}, 526), std::nullopt, 0},
        RouteCase{packetOf({0xAA, 0xF8, 0xF9, 0xAA}, 527, {{6, 0x61}, {8, 0x0E}}), R::EffectTimeLinePacket, 527},
        RouteCase{packetOf({0xAA, 0xF8, 0xF9, 0xAA}, 527, {{6, 0x61}, {8, 0x0D}}), std::nullopt, 0},
        RouteCase{packetOf({0xAA, 0xF6, 0xF7, 0xAA}, 526, {{6, 0x61}}), R::EffectDataPacket, 526},
        RouteCase{packetOf({0xAA, 0xF6, 0xF7, 0xAA}, 526, {{6, 0x62}}), std::nullopt, 0},
        RouteCase{airConditioner(0xB9), R::AirConditionerStatus, 9},
        RouteCase{airConditioner(0xB8), std::nullopt, 0},
        RouteCase{reply(10, 0xC9, 0x00, {}, 0xB3), R::ConnectionReply, 20},
        RouteCase{reply(95, 0x31, 0x03), R::SceneLightRecord, 95},
        RouteCase{reply(20, 0x64, 0x03, {0, 0x48}), R::ControllerOwnRate, 20},
        RouteCase{reply(20, 0x64, 0x03, {0, 0x96}), R::ControllerOwnRate, 20},
        RouteCase{reply(20, 0x64, 0x03, {1, 0xA5}), R::RateAcknowledged, 20},
        RouteCase{reply(20, 0x64, 0x03, {1, 0xAB}), R::RateAcknowledged, 20},
        RouteCase{reply(20, 0x64, 0x03, {1, 0xA4}), std::nullopt, 0},
        RouteCase{reply(20, 0x64, 0x08), R::FormatFinished, 20},
        RouteCase{reply(20, 0x64, 0x64), R::CopyFinished, 20},
        RouteCase{reply(20, 0x64, 0x0B), R::RestartNotice, 20},
        RouteCase{reply(20, 0x64, 0x04), std::nullopt, 0},
        RouteCase{reply(32, 0x60, 0x01, {0}), R::LampEntryRead, 32},
        RouteCase{reply(32, 0x60, 0x01, {1}), R::LampEntryWritten, 32},
        RouteCase{reply(32, 0x60, 0x01, {0xFF}), R::AllLampsDeleted, 32},
        RouteCase{reply(32, 0x60, 0x01, {0xF1}), std::nullopt, 0},
        RouteCase{reply(40, 0x60, 0x02, {0}), R::LampGroupRead, 40},
        RouteCase{reply(40, 0x60, 0x02, {0xFF}), R::AllLampGroupsDeleted, 40},
        RouteCase{reply(180, 0x60, 0x03, {1}), R::LibrarySlotNames, 180},
        RouteCase{reply(12, 0x60, 0x03, {0xF1}), R::LibrarySaved, 20},
        RouteCase{reply(46, 0x60, 0x04), R::ChannelData, 46},
        RouteCase{reply(20, 0x60, 0x05), R::RefreshRequested, 20},
        RouteCase{reply(20, 0x60, 0x11, {0, 0xF1}), R::RdmModeSwitch, 20},
        RouteCase{reply(70, 0x62, 0x0B, {0x33}), R::SoundSceneProgram, 70},
        RouteCase{reply(64, 0x62, 0x0D, {1}), R::SoundSliceList, 64},
        RouteCase{reply(64, 0x62, 0x0D, {2}), std::nullopt, 0},
        RouteCase{reply(64, 0x62, 0x0C, {0}), R::SoundOrder, 64},
        RouteCase{reply(95, 0x62, 0x0E, {0}), R::SoundSliceFlags, 95},
        RouteCase{reply(32, 0x62, 0x10), R::SoundControlSettings, 32},
        RouteCase{reply(95, 0x36, 0x01), R::AmbientLightStep, 95},
        RouteCase{reply(64, 0xD3, 0x00), R::CentralControlCodeItem, 64},
        RouteCase{reply(20, 0xD4, 0x00), R::CentralControlLearnedCode, 20},
        RouteCase{reply(20, 0x63, 0x02), R::AirConditionerSettings, 20},
        RouteCase{reply(20, 0x63, 0x01), std::nullopt, 0},
        RouteCase{reply(10, 0x80, 0x00), R::ConfigPacketAcknowledged, 10},
        RouteCase{reply(10, 0x82, 0x00), R::ConfigPartHeader, 10},
        RouteCase{reply(12, 0x6F, 0x03), R::FileTransferReply, 12},
        RouteCase{reply(12, 0x6F, 0x01), std::nullopt, 0},
        RouteCase{reply(20, 0x61, 0x00, {0x9D}), R::DmxRecording, 20},
        RouteCase{reply(20, 0x61, 0x00, {0x9C}), std::nullopt, 0},
        RouteCase{reply(32, 0x61, 0x52), R::EffectTabRecord, 32},
        RouteCase{reply(64, 0x61, 0x81), R::EffectWideTabRecord, 64},
        RouteCase{reply(112, 0x61, 0x0D), R::EffectGroupBlocks, 112},
        RouteCase{reply(95, 0x61, 0x11), R::EffectBlockEnableBitmaps, 95},
        RouteCase{reply(80, 0x61, 0x91), R::DmxRecordingSegments, 80},
        RouteCase{reply(20, 0x61, 0xA6), R::DmxSegmentEnableMask, 20},
        RouteCase{reply(20, 0x61, 0xA1), R::EffectDataReply, 20},
        RouteCase{reply(20, 0x61, 0xA5), R::DmxRecordingDialog, 20},
        RouteCase{reply(20, 0x61, 0xA8), R::EffectTabList, 20},
        RouteCase{reply(30, 0x61, 0xA9), R::CustomPoints, 30},
        RouteCase{reply(30, 0x65, 0x04), R::FogMachineSteps, 30},
        RouteCase{reply(40, 0x65, 0x01), R::FogMachinePage, 40},
        RouteCase{reply(20, 0xDB, 0x00), R::DeviceInformation, 90},
        RouteCase{reply(16, 0xCC, 0x01, {0x21}), std::nullopt, 0},
        RouteCase{reply(20, 0x99, 0x00), std::nullopt, 0}));

// --- Checked answers ----------------------------------------------------------------------

QByteArray flipped(QByteArray bytes, int at)
{
    // Flips one bit, so the byte is certain to differ, and leaves the sum as it was. With the
    // index of the sum itself, the content stays right and the sum becomes wrong.
    bytes[at] = char(bytes[at] ^ 0x10);
    return bytes;
}

// A frame that is already damaged, and the route whose damaged handler should hear of it.
struct DamageCase {
    const char* name;
    QByteArray damaged;
    // The route its command and sub-command bytes point at, as damaged; none: no route at all.
    std::optional<ReceiveRoute> toldRoute;
};

// Every kind of frame that ends with a sum, damaged on the way, in front of an intact answer:
// nothing reaches a handler, the log says so, a page waiting on the route it points at is told,
// and the intact answer behind it still arrives.
TEST_F(Dispatch, DamagedFramesAreDroppedBeforeAnyHandlerAndTheirRouteIsTold)
{
    QByteArray filePacket = packetOf({0xAA, 0xF2, 0xF1, 0xAA}, 527, {{7, 3}, {10, 1}});
    // The damage hits different places: payload, sum and command byte. In the first row byte 9
    // goes from 17 to 1, which leaves the route readable. In the library row command 60 becomes
    // 70, which leads to no route, so nobody can be told and the log line is the sole trace.
    const DamageCase cases[] = {
        {"lamp answer, a payload byte", flipped(reply(32, 0x60, 0x01, {0, 3, 1, 0, 17}), 9), R::LampEntryRead},
        // The fault: an echo whose byte 5 reads FF would blank every lamp.
        {"lamp echo, byte 5 now FF", [] {
             // The sum is computed while byte 5 reads 01 and is left alone when it becomes FF. The
             // route follows the damaged byte, so the echo now points at deleting all lamps, and
             // the wrong sum is what keeps it from that handler.
             QByteArray echo = reply(32, 0x60, 0x01, {1, 3, 1, 0, 17});
             echo[5] = char(0xFF);
             return echo;
         }(), R::AllLampsDeleted},
        {"scene record, the last byte", flipped(reply(95, 0x32, 0x05, {1, 1, 1}), 94), R::SceneLightRecord},
        {"library names, the command byte", flipped(reply(180, 0x60, 0x03, {1, 1}), 2), std::nullopt},
        {"file data packet, the payload", flipped(filePacket, 300), R::FileDataPacket},
        {"configuration packet, the sum", flipped(packetOf({0xAA, 0xFF, 0x55, 0xAA}, 527), 523),
         R::ConfigurationPacket},
    };
    for (const DamageCase& c : cases) {
        // Fresh for each case: a dispatcher remembers what it learned about sums, and one case
        // must not prepare the next.
        ReceiveDispatcher own;
        std::vector<ReceiveRoute> handled;
        std::vector<std::pair<ReceiveRoute, QByteArray>> told;
        QStringList lines;
        QObject page;
        for (int r = 0; r < int(ReceiveRoute::Count); ++r) {
            const auto route = ReceiveRoute(r);
            own.addHandler(route, &page, [&handled, route](const QByteArray&) { handled.push_back(route); });
            // Both kinds of handler sit on each route, so the test sees which kind was called and
            // on which route.
            own.addDamagedHandler(route, &page, [&told, route](const QByteArray& bytes) { told.push_back({route, bytes}); });
        }
        own.setLogSink([&](const QString& line) { lines << line; });
        own.dispatch(c.damaged + reply(20, 0x64, 0x02));
        EXPECT_EQ(handled, (std::vector{ReceiveRoute::CentralControlSettings})) << c.name;
        if (c.toldRoute) {
            ASSERT_EQ(told.size(), 1u) << c.name;
            EXPECT_EQ(told[0].first, *c.toldRoute) << c.name;
            // The damaged handler gets the bytes as they arrived, not a padded record.
            EXPECT_EQ(told[0].second, c.damaged) << c.name;
        } else {
            EXPECT_TRUE(told.empty()) << c.name;
        }
        // The line shows the first eight bytes and the full size. For the first case that is FD 20
        // 60 B3 01 00 03 01 (32 bytes).
        const QString expected = QStringLiteral("Damaged answer dropped: %1 (%2 bytes)")
                                     .arg(QString::fromLatin1(c.damaged.left(8).toHex(' ').toUpper()))
                                     .arg(c.damaged.size());
        EXPECT_TRUE(lines.contains(expected)) << c.name << ": " << lines.join(QLatin1Char('|')).toStdString();
    }
}

// The sum is where the frame's own length byte says, not at the end of the route's record.
TEST_F(Dispatch, FramesShorterThanTheirRecordAreCheckedByTheirOwnLength)
{
    // The sum of this frame sits at byte 19. Looked for at byte 89, the end of the record, it
    // would not match, and a pass that moved on by 90 would miss the frame behind.
    const QByteArray information = reply(20, 0xDB, 0x00, {1, 2, 3});    // record of 90
    const QByteArray testResult = reply(30, 0x64, 0x06, {4, 5});        // record of 64
    dispatcher.dispatch(information + testResult);
    ASSERT_EQ(routes(), (std::vector{ReceiveRoute::DeviceInformation, ReceiveRoute::EffectChannelTestResult}));
    EXPECT_EQ(delivered[0].record, information + QByteArray(70, '\0'));
}

TEST_F(Dispatch, DamagedRdmRepliesAreDroppedToo)
{
    dispatcher.setRdmMode(true);
    const QByteArray device = reply(60, 0xCD, 0xFE, {0x41, 9, 9});
    // The damaged device data comes first, so the reply behind it also shows that the pass goes on
    // after a drop in RDM mode.
    dispatcher.dispatch(flipped(device, 30) + reply(50, 0xCC, 0x01, {0x21}));
    EXPECT_EQ(routes(), (std::vector{ReceiveRoute::RdmReply}));
}

TEST_F(Dispatch, TheDamagedHandlerGoesWithItsContext)
{
    int told = 0;
    auto page = std::make_unique<QObject>();
    // Has its own context besides the fixture's page, so it can be removed while the recording
    // handlers stay.
    dispatcher.addDamagedHandler(ReceiveRoute::LampGroupRead, page.get(), [&](const QByteArray&) { ++told; });
    const QByteArray damaged = flipped(reply(40, 0x60, 0x02, {0, 4}), 20);
    dispatcher.dispatch(damaged);
    page.reset();
    // The same frame is dropped again, but its handler went with the context, so the count stays
    // at 1.
    dispatcher.dispatch(damaged);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(delivered.empty());
}

// A controller whose last byte is not the sum: once the handshake showed it, its answers are
// taken as they come, and a scan that finds another controller learns afresh.
TEST_F(Dispatch, ControllerThatFillsTheLastByteOtherwiseIsHeardAfterTheHandshake)
{
    const QByteArray lamp = unsealed(reply(32, 0x60, 0x01, {0, 3}));
    // Sent before any handshake, when the wrong last byte still counts as damage.
    dispatcher.dispatch(lamp);
    EXPECT_TRUE(delivered.empty());  // before any handshake replies are checked

    // All three frames come in one burst: the handshake in front has to settle the mode before the
    // pass reaches the lamp answer.
    dispatcher.dispatch(unsealed(reply(10, 0xC9, 0x00)) + unsealed(reply(20, 0x64, 0x03, {1, 0xA5})) + lamp);
    EXPECT_EQ(routes(), (std::vector{ReceiveRoute::ConnectionReply, ReceiveRoute::RateAcknowledged,
                                     ReceiveRoute::LampEntryRead}));

    // A controller that sums: its connection settles the checks, a damaged reply is refused...
    delivered.clear();
    // The dispatcher is in NotChecked mode here. A handshake with correct sums moves it to Checked
    // without forgetController(); the burst after this one shows that the opposite change does not
    // happen that way.
    dispatcher.dispatch(reply(10, 0xC9, 0x00) + reply(20, 0x64, 0x03, {1, 0xA5}) + lamp);
    EXPECT_EQ(routes(), (std::vector{ReceiveRoute::ConnectionReply, ReceiveRoute::RateAcknowledged}));
    // ...a damaged frame that reads as a connection reply too, and a later acknowledgement...
    delivered.clear();
    dispatcher.dispatch(unsealed(reply(10, 0xC9, 0x00)) + unsealed(reply(20, 0x64, 0x03, {1, 0xA5})));
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(dispatcher.replyChecks().replyMode(), ReplyChecks::Mode::Checked);
    // ...until a new scan starts: the controller found then may be another one.
    dispatcher.replyChecks().forgetController();
    // The same burst as the first handshake, now accepted again because the mode was forgotten.
    dispatcher.dispatch(unsealed(reply(10, 0xC9, 0x00)) + unsealed(reply(20, 0x64, 0x03, {1, 0xA5})) + lamp);
    EXPECT_EQ(routes(), (std::vector{ReceiveRoute::ConnectionReply, ReceiveRoute::RateAcknowledged,
                                     ReceiveRoute::LampEntryRead}));
}

// The group-blocks packet is nobody's retry: it is checked once transfers proved that packets
// carry the sum, and never teaches.
TEST_F(Dispatch, GroupBlocksPacketIsCheckedOnceTransferPacketsProvedTheSum)
{
    // Bytes 6 and 8 reading 61 and 0E make this a group-blocks packet. Byte 200, flipped in the
    // copy below, lies in the payload, so the routing bytes stay intact.
    const QByteArray blocks = packetOf({0xAA, 0xF8, 0xF9, 0xAA}, 527, {{6, 0x61}, {8, 0x0E}, {12, 1}});
    const QByteArray damagedBlocks = flipped(blocks, 200);
    // Delivered although damaged, because no packet has shown a sum yet. The mode stays at
    // Learning afterwards.
    dispatcher.dispatch(damagedBlocks);
    EXPECT_EQ(routes(), (std::vector{ReceiveRoute::EffectTimeLinePacket}));
    EXPECT_EQ(dispatcher.replyChecks().packetMode(), ReplyChecks::Mode::Learning);

    delivered.clear();
    // The intact file data packet in front proves that packets carry the sum, so within the same
    // burst the damaged blocks are dropped and the intact ones pass.
    dispatcher.dispatch(packetOf({0xAA, 0xF2, 0xF1, 0xAA}, 527) + damagedBlocks + blocks);
    EXPECT_EQ(routes(), (std::vector{ReceiveRoute::FileDataPacket, ReceiveRoute::EffectTimeLinePacket}));
    // The route alone would not tell the two copies apart; comparing the bytes shows that the
    // intact one was delivered.
    EXPECT_EQ(delivered[1].record, blocks);
}

// The connection reply and the rate acknowledgement teach how this controller ends its replies,
// even in one burst and with no handler of their own.
TEST(DispatchLearning, ConnectionFramesInOneBurstSettleHowRepliesAreChecked)
{
    // A new dispatcher for each form, since a mode learned from the first would carry over to the
    // second. No handler is added, so the learning has to happen inside the dispatch itself.
    for (bool sealed : {true, false}) {
        ReceiveDispatcher own;
        QByteArray connection = reply(10, 0xC9, 0x00);
        QByteArray acknowledgement = reply(20, 0x64, 0x03, {1, 0xA5});
        if (!sealed) {
            connection = unsealed(connection);
            acknowledgement = unsealed(acknowledgement);
        }
        own.dispatch(connection + acknowledgement);
        EXPECT_EQ(own.replyChecks().replyMode(),
                  sealed ? ReplyChecks::Mode::Checked : ReplyChecks::Mode::NotChecked) << sealed;
    }
}

}  // namespace
