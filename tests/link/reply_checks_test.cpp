/*
 * Exercises how ReplyChecks decides whether the last byte of a reply, and byte 523 of a packet,
 * must match the sum from controller_protocol. Local helpers build frames that either carry that
 * sum or surely miss it, and the tests feed them in chosen orders and compare what is accepted
 * with the mode reported. Reply checking is settled by a connection reply followed by a rate
 * acknowledgement, while packet checking is learned separately from the packets themselves.
 */
#include "link_test_bytes.h"

#include "common/controller_protocol.h"
#include "vantor/link/reply_checks.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Overwrites the last byte with the sum of all bytes before it, so the frame must not be empty.
// The frame is taken by value and the caller's copy stays as it was.
QByteArray sealed(QByteArray frame)
{
    frame[frame.size() - 1] = char(controller_protocol::checksum(frame, int(frame.size()) - 1));
    return frame;
}

// XOR with a nonzero constant guarantees a byte that differs from the real sum, whatever the frame
// holds. The result is the same on each call for the same frame.
QByteArray otherwise(QByteArray frame)
{
    frame[frame.size() - 1] = char(controller_protocol::checksum(frame, int(frame.size()) - 1) ^ 0x5A);
    return frame;
}

// Connection reply (10 bytes) and rate acknowledgement (20 bytes), the two frames that teach.
QByteArray connectionReply() { return reply(10, 0xC9, 0x00); }
QByteArray rateAcknowledgement() { return reply(20, 0x64, 0x03, {0x01, 0xA5}); }

// Equal arguments give identical bytes, which the repeat cases below depend on; the two variants
// of one packetNo differ only in byte 523.
QByteArray packet(int packetNo, bool withSum)
{
    QByteArray p(527, '\0');
    p[0] = char(0xAA);
    p[1] = char(0xF2);
    p[2] = char(0xF1);
    p[3] = char(0xAA);
    p[10] = char(packetNo);
    // The 512 payload bytes keep only the low byte of the product, so for packet 2 the byte at 200
    // is 400 - 256 = 144. Different numbers thus give different contents.
    for (int i = 11; i < 523; ++i)
        p[i] = char(i * packetNo);
    // Must come after the head, number and payload are filled in, because the sum covers bytes 0
    // to 522.
    p[523] = char(controller_protocol::checksum(p, 523) ^ (withSum ? 0 : 0x77));
    p[524] = char(0xFF);
    p[525] = char(0x88);
    p[526] = char(0x89);
    return p;
}

}  // namespace

TEST(ReplyChecks, RepliesAreCheckedUnlessBothConnectionFramesDisagreeWithTheSum)
{
    struct Case {
        const char* name;
        bool replyHasSum;
        bool acknowledgementHasSum;
        ReplyChecks::Mode expected;
    };
    // One matching frame of the two is enough to keep checking on; only two mismatches turn it
    // off.
    const std::vector<Case> cases = {
        {"both carry the sum", true, true, ReplyChecks::Mode::Checked},
        {"the reply was damaged on the way", false, true, ReplyChecks::Mode::Checked},
        {"the acknowledgement was damaged", true, false, ReplyChecks::Mode::Checked},
        {"the controller fills the byte otherwise", false, false, ReplyChecks::Mode::NotChecked},
    };
    const QByteArray goodAnswer = sealed(reply(12, 0x6F, 0x02, {0x00, 17, 3, 0, 2, 0}));
    const QByteArray badAnswer = otherwise(goodAnswer);
    for (const Case& c : cases) {
        ReplyChecks checks;
        QStringList log;
        checks.setLogSink([&](const QString& line) { log << line; });
        checks.connectionReply(c.replyHasSum ? sealed(connectionReply()) : otherwise(connectionReply()));
        checks.rateAcknowledged(c.acknowledgementHasSum ? sealed(rateAcknowledgement())
                                                        : otherwise(rateAcknowledgement()));
        EXPECT_EQ(checks.replyMode(), c.expected) << c.name;
        EXPECT_TRUE(checks.acceptReply(goodAnswer)) << c.name;
        // The bad answer gets through only when checking was turned off, while the good one passes
        // in either mode.
        EXPECT_EQ(checks.acceptReply(badAnswer), c.expected == ReplyChecks::Mode::NotChecked) << c.name;
        // Settling the mode logs one line and judging answers adds none. The assertion stops the
        // test before log[0] could be read from an empty list.
        ASSERT_EQ(log.size(), 1) << c.name;
        EXPECT_TRUE(log[0].startsWith(QStringLiteral("Reply checksums: "))) << c.name;
    }
}

TEST(ReplyChecks, BeforeAnyConnectionRepliesAreCheckedAndLaterAcknowledgementsTeachNothing)
{
    ReplyChecks checks;
    const QByteArray answer = sealed(reply(12, 0x6F, 0x02));
    // Checking is the default before anything has been learned.
    EXPECT_FALSE(checks.acceptReply(otherwise(answer)));
    EXPECT_TRUE(checks.acceptReply(answer));
    // A transfer's rate acknowledgement without a connection reply before it.
    checks.rateAcknowledged(otherwise(rateAcknowledgement()));
    EXPECT_FALSE(checks.acceptReply(otherwise(answer)));

    // Settled at connection: a later acknowledgement that happens to carry the sum changes nothing.
    checks.connectionReply(otherwise(connectionReply()));
    // With the reply before it, this second mismatch settles the mode, so the matching frame on
    // the next line comes too late to change it.
    checks.rateAcknowledged(otherwise(rateAcknowledgement()));
    checks.rateAcknowledged(sealed(rateAcknowledgement()));
    EXPECT_EQ(checks.replyMode(), ReplyChecks::Mode::NotChecked);
}

TEST(ReplyChecks, PacketsAreLearnedFromTheFirstOnes)
{
    struct Case {
        const char* name;
        std::vector<std::pair<QByteArray, bool>> arrivals;  // packet, taken
        ReplyChecks::Mode after;
    };
    // A mismatching packet is refused at first and taken only when the very same bytes arrive
    // again with no proof of the sum in between. In the last case packet 2 differs from packet 1,
    // so it is refused once and accepted on its own repeat.
    const std::vector<Case> cases = {
        {"a packet with the sum proves it; damaged ones are dropped even when repeated",
         {{packet(1, true), true}, {packet(2, false), false}, {packet(2, false), false}, {packet(2, true), true}},
         ReplyChecks::Mode::Checked},
        {"the same disagreeing bytes twice: another rule, taken and no longer checked",
         {{packet(1, false), false}, {packet(1, false), true}, {packet(2, false), true}},
         ReplyChecks::Mode::NotChecked},
        {"a damaged first packet, then the good one",
         {{packet(1, false), false}, {packet(1, true), true}, {packet(2, false), false}},
         ReplyChecks::Mode::Checked},
        {"two different disagreeing packets prove nothing",
         {{packet(1, false), false}, {packet(2, false), false}, {packet(2, false), true}},
         ReplyChecks::Mode::NotChecked},
    };
    for (const Case& c : cases) {
        ReplyChecks checks;
        int n = 0;
        for (const auto& [bytes, taken] : c.arrivals)
            EXPECT_EQ(checks.acceptPacket(bytes), taken) << c.name << " arrival " << ++n;
        EXPECT_EQ(checks.packetMode(), c.after) << c.name;
    }
}

TEST(ReplyChecks, ANewConnectionLearnsAfresh)
{
    ReplyChecks checks;
    checks.connectionReply(otherwise(connectionReply()));
    checks.rateAcknowledged(otherwise(rateAcknowledgement()));
    // The first arrival is refused and its identical repeat switches packet checking off, giving
    // the old state that the next connection has to discard.
    checks.acceptPacket(packet(1, false));
    checks.acceptPacket(packet(1, false));
    ASSERT_EQ(checks.packetMode(), ReplyChecks::Mode::NotChecked);

    checks.connectionReply(sealed(connectionReply()));
    checks.rateAcknowledged(sealed(rateAcknowledgement()));
    EXPECT_EQ(checks.replyMode(), ReplyChecks::Mode::Checked);
    EXPECT_EQ(checks.packetMode(), ReplyChecks::Mode::Learning);
    // Had the earlier NotChecked survived, this mismatching packet would have been taken.
    EXPECT_FALSE(checks.acceptPacket(packet(3, false)));
}
