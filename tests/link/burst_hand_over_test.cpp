/*
 * Checks when bytes collected from a serial line are handed on and what is held back, using tables
 * of byte sequences. The first test feeds each sequence piece by piece to decide(), which sees all
 * that has gathered since the last hand-over. The second asks plan() for the split of a
 * collection: the length of the complete frames at its front, and whether the remainder begins
 * another. Both share sample frames built once at file scope and cover RDM mode, in which packets
 * and status reports are not known shapes.
 */
#include "link_test_bytes.h"

#include "vantor/link/burst_hand_over.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using burst_hand_over::HandOver;
constexpr HandOver kNow = HandOver::Now;
constexpr HandOver kSettle = HandOver::AfterSettling;

// A data packet: its 4-byte head, byte 6 as given, the rest filler.
QByteArray packet(int length, std::initializer_list<int> head, int byte6 = 0x61)
{
    // The filler differs from FD, AA, CA and FC, the bytes that begin a frame in these tables, so
    // it cannot pass for the start of one.
    QByteArray out(length, char(0x11));
    // Keeps the length only because the head has exactly four bytes. The packet needs at least 7
    // bytes for the write to byte 6.
    out.replace(0, 4, bytesOf(head));
    out[6] = char(byte6);
    return out;
}

// Nothing in these bytes states the length, it goes with the head: F2 F1 makes 527 bytes, F6 F7
// makes 526. So 526 bytes are whole under one head and one short under the other.
const QByteArray kFilePacket = packet(527, {0xAA, 0xF2, 0xF1, 0xAA});
const QByteArray kEffectPacket = packet(526, {0xAA, 0xF6, 0xF7, 0xAA});
const QByteArray kUnroutedEffectPacket = packet(526, {0xAA, 0xF6, 0xF7, 0xAA}, 0x00);
// Air-conditioner status: CA, seven status bytes, B9.
const QByteArray kStatus = hexBytes("CA 01 02 03 04 05 06 07 B9");
// Scene key report: FC, key, two bytes, B9, one byte.
const QByteArray kKey = hexBytes("FC 05 00 00 B9 00");
const QByteArray kReplyA = reply(20, 0x64, 0x01, {0, 7});
const QByteArray kReplyB = reply(32, 0x60, 0x01, {0, 3});

struct Case {
    const char* name;
    bool rdm;
    // The pieces as the link's reads bring them in, and after each piece whether the bytes
    // collected since the last hand-over go now or wait for the line to settle.
    std::vector<QByteArray> pieces;
    std::vector<HandOver> after;
};

TEST(BurstHandOver, DecidesAfterEveryPiece)
{
    // A decision covers the whole collection. Reply A with three bytes of B is 23 bytes: the first
    // 20 are complete, yet all of them wait until the other 29 make it 52. Noise in front makes
    // even a complete reply behind it wait.
    const Case cases[] = {
        {"reply in pieces: 1 byte, then the rest", false, {kReplyA.left(1), kReplyA.mid(1)}, {kSettle, kNow}},
        {"reply header only, then the rest", false, {kReplyA.left(5), kReplyA.mid(5)}, {kSettle, kNow}},
        {"two replies back to back in one read", false, {kReplyA + kReplyB}, {kNow}},
        {"reply and the first bytes of the next, then its rest: one hand-over of both", false,
         {kReplyA + kReplyB.left(3), kReplyB.mid(3)}, {kSettle, kNow}},
        {"527-byte packet in five pieces", false,
         {kFilePacket.left(1), kFilePacket.mid(1, 3), kFilePacket.mid(4, 100), kFilePacket.mid(104, 300),
          kFilePacket.mid(404)},
         {kSettle, kSettle, kSettle, kSettle, kNow}},
        {"527-byte packet one byte short", false, {kFilePacket.left(526)}, {kSettle}},
        {"526-byte packet", false, {kEffectPacket}, {kNow}},
        {"526-byte packet the dispatcher ignores is still whole", false, {kUnroutedEffectPacket}, {kNow}},
        {"packet, then a reply with it", false, {kFilePacket + kReplyA}, {kNow}},
        {"air-conditioner status in two pieces", false, {kStatus.left(5), kStatus.mid(5)}, {kSettle, kNow}},
        {"status without its closing byte", false, {kStatus.left(8) + bytesOf({0x00})}, {kSettle}},
        {"scene key report and a reply", false, {kKey + kReplyA}, {kNow}},
        {"noise", false, {bytesOf({0x55, 0x03, 0x00})}, {kSettle}},
        {"noise before a reply", false, {bytesOf({0x55, 0x03, 0x00}) + kReplyA}, {kSettle}},
        {"reply, then noise", false, {kReplyA, bytesOf({0x55, 0x03, 0x00})}, {kNow, kSettle}},
        {"zero length byte", false, {bytesOf({0xFD, 0x00}) + kReplyA}, {kSettle}},
        {"length byte below a frame's header", false, {bytesOf({0xFD, 0x03, 0xC9})}, {kSettle}},
        {"RDM mode: reply", true, {reply(50, 0xCC, 0x01, {0x21})}, {kNow}},
        {"RDM mode: reply in pieces", true, {kReplyA.left(2), kReplyA.mid(2)}, {kSettle, kNow}},
        {"RDM mode: a packet is not a known shape", true, {kFilePacket}, {kSettle}},
        {"RDM mode: nor a status", true, {kStatus}, {kSettle}},
        {"RDM mode: nor bytes after a reply that do not start with FD", true, {kReplyA + kKey}, {kSettle}},
    };
    for (const Case& c : cases) {
        // Both lists are read with one index, so a missing entry must end the test before the loop
        // reads past the end.
        ASSERT_EQ(c.pieces.size(), c.after.size()) << c.name;
        QByteArray collected;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            collected += c.pieces[i];
            const HandOver decision = burst_hand_over::decide(collected, c.rdm);
            EXPECT_EQ(decision, c.after[i]) << c.name << ", after piece " << i + 1;
            // Follows the actual decision, not the expected one, so a wrong answer also changes
            // what later pieces are judged with.
            if (decision == kNow)
                collected.clear();
        }
    }
}

// When the line settles: which bytes go, and whether what is left is the beginning of a frame
// that waits for its rest (an adapter's pause) or is handed over with the rest as today.
TEST(BurstHandOver, SettledLineKeepsOnlyTheBeginningOfAFrameOfKnownShape)
{
    struct PlanCase {
        const char* name;
        bool rdm;
        QByteArray collected;
        int whole;
        bool incompleteTail;
    };
    // Reply A plus 10 packet bytes: the first 20 are whole, and the other 10 begin AA F2 F1 AA, so
    // they count as an incomplete tail. In AA 01 the second byte already rules out a packet head,
    // so there is no tail to wait for.
    const PlanCase cases[] = {
        {"packet cut after 300 bytes", false, kFilePacket.left(300), 0, true},
        {"reply, then the first 10 bytes of a packet", false, kReplyA + kFilePacket.left(10), 20, true},
        {"two replies, then the first 3 bytes of a packet head", false, kReplyA + kReplyB + kFilePacket.left(3), 52,
         true},
        {"a lone AA", false, kFilePacket.left(1), 0, true},
        {"a lone FD after a reply", false, kReplyA + kReplyB.left(1), 20, true},
        {"reply header only", false, kReplyB.left(5), 0, true},
        {"status without its closing byte yet", false, kStatus.left(6), 0, true},
        {"key report without its B9 yet", false, kKey.left(3), 0, true},
        {"noise: handed over with the rest", false, bytesOf({0x55, 0x03, 0x00}), 0, false},
        {"noise before a partial reply: handed over with the rest", false, bytesOf({0x55, 0x03, 0x00}) + kReplyA.left(7),
         0, false},
        {"AA not followed by a packet head", false, bytesOf({0xAA, 0x01}), 0, false},
        {"length byte below a frame's header", false, bytesOf({0xFD, 0x03, 0xC9}), 0, false},
        {"whole frames only", false, kReplyA + kReplyB, 52, false},
        {"RDM mode: reply cut", true, kReplyA.left(12), 0, true},
        {"RDM mode: a packet head is not a shape", true, kFilePacket.left(3), 0, false},
    };
    for (const PlanCase& c : cases) {
        const burst_hand_over::Plan plan = burst_hand_over::plan(c.collected, c.rdm);
        EXPECT_EQ(plan.whole, c.whole) << c.name;
        EXPECT_EQ(plan.incompleteTail, c.incompleteTail) << c.name;
        // Now is expected only if whole frames use up the collection: 52 of 52 bytes, but not 20
        // of 30. An empty collection would expect Now here (0 == 0), so it stays out of this
        // table.
        EXPECT_EQ(plan.when, c.whole == c.collected.size() ? kNow : kSettle) << c.name;
    }
}

TEST(BurstHandOver, NothingCollectedWaits)
{
    // Deciding Now here would mean handing over zero bytes.
    EXPECT_EQ(burst_hand_over::decide({}, false), kSettle);
    EXPECT_EQ(burst_hand_over::decide({}, true), kSettle);
}

}  // namespace
