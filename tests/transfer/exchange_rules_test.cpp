// Step rules of the file exchanges with hand-made answers: which answers count and which not.
#include "common/controller_protocol.h"
#include "fake_scheduler.h"
#include "recording_transfer_link.h"
#include "test_files.h"
#include "vantor/link/command_frame.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/model/model_feed.h"
#include "vantor/transfer/connect_time_reads.h"
#include "vantor/transfer/transfer_engine.h"
#include "vantor/transfer/transfer_frames.h"
#include "vantor/transfer/transfer_routes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Makes an answer as the controller would send it: fixed bytes first, then the given position and
// value pairs, with anything not named left at 0. The checksum goes in last because it covers all
// bytes before it.
QByteArray reply(std::uint8_t command, int length, std::initializer_list<std::pair<int, int>> bytes)
{
    QByteArray frame(length, '\0');
    frame[0] = char(0xFD);
    frame[1] = char(length);
    frame[2] = char(command);
    frame[3] = char(0xB3);
    for (auto [at, value] : bytes)
        frame[at] = char(value);
    frame[length - 1] = char(controller_protocol::checksum(frame, length - 1));
    return frame;
}

// Answer to the header request, step 2. The size takes three bytes, high byte first: 1000 is
// 0x0003E8 and goes out as 00 03 E8.
QByteArray headerReply(int fileNo, int index, int size)
{
    return reply(0x6F, 12, {{4, 2}, {6, fileNo}, {7, index}, {8, size >> 16}, {9, (size >> 8) & 0xFF}, {10, size & 0xFF}});
}

// A packet as it arrives during a backup. A payload shorter than 512 bytes leaves zeros behind it.
// Sealing comes last, so a test that changes a byte afterwards gets a packet whose sum no longer
// fits.
QByteArray dataPacket(int index, int packetNo, const QByteArray& payload)
{
    QByteArray packet(data_packet::kLength, '\0');
    packet.replace(0, 4, QByteArray::fromHex("AAF2F1AA"));
    packet[7] = char(index);
    packet[9] = char(packetNo >> 8);
    packet[10] = char(packetNo);
    packet.replace(data_packet::kPayloadOffset, payload.size(), payload);
    data_packet::seal(packet);
    return packet;
}

class ExchangeRulesTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the link, scheduler and progress must
    // stay above the slot, and the slot above the engine and the reads that take it.
    ExchangeRulesTest() : feed(model), slot(link, scheduler, progress), engine(slot), reads(slot, feed)
    {
        connectTransferRoutes(dispatcher, nullptr, engine);
        QObject::connect(&progress, &ProgressState::resultReady, [this](const QString& text) { result = text; });
    }

    // Requests of one step (command 0x6F, byte 4) that went out.
    int sentCount(int step) const
    {
        // The length is compared first, so the bytes are looked at just in 12-byte frames; data
        // packets and rate switch requests drop out there.
        int n = 0;
        for (const auto& s : sender.sent)
            n += s.frame.size() == 12 && std::uint8_t(s.frame[2]) == 0x6F && s.frame[4] == step;
        return n;
    }

    QTemporaryDir dir;
    RecordingTransferLink link;
    RecordingFrameSender& sender = link.sender;
    FakeScheduler scheduler;
    CDataModel model;
    ModelFeed feed;
    ProgressState progress;
    ExchangeSlot slot;
    TransferEngine engine;
    // Calling the engine directly skips that check, which lets a test hand it sound answers that
    // merely come at the wrong moment.
    ConnectTimeReads reads;
    // Answers that should be checked before they count go this way, as in the program.
    ReceiveDispatcher dispatcher;
    QString result;
};

TEST_F(ExchangeRulesTest, RateSwitchRequestIsTheTwentyByteFrame)
{
    ASSERT_TRUE(engine.StartSingleBackup(TransferKind::SceneEffectBackup, 3, dir.filePath("x.scn")).started());
    // Starting sends the rate switch request and nothing else; the header request waits for
    // rateAcknowledged().
    ASSERT_EQ(sender.sent.size(), 1u);
    const QByteArray frame = sender.sent[0].frame;
    ASSERT_EQ(frame.size(), 20);
    EXPECT_EQ(frame.left(19).toHex(' ').toStdString(), "fa 14 64 b3 03 01 a5 ff ff ff ff ff ff 00 00 00 00 00 00");
    // The last byte is the sum over the 19 before it, so it is compared separately from the
    // literal bytes.
    EXPECT_EQ(std::uint8_t(frame[19]), controller_protocol::checksum(frame, 19));
    EXPECT_EQ(sender.sent[0].delayAfterMs, 0);
    EXPECT_EQ(link.purposes, std::vector<RateSwitchPurpose>{RateSwitchPurpose::TransferWaiting});
    EXPECT_EQ(progress.operation(), 2);
    EXPECT_TRUE(progress.isRunning());
}

TEST_F(ExchangeRulesTest, HeaderRequestForTheSelectedMode)
{
    engine.StartSingleBackup(TransferKind::SceneEffectBackup, 3, dir.filePath("x.scn"));
    engine.rateAcknowledged();
    // Built by hand: step 2, then file number 17 for scene effects in byte 6 and the chosen mode
    // in byte 7. The answer has to repeat both to count.
    const QByteArray expected = [] {
        CommandFrame f(12, 0x6F, 0xB3, 0x02);
        f.set(6, 17);
        f.set(7, 3);
        return f.finish();
    }();
    EXPECT_EQ(sender.sent.back().frame, expected);
}

TEST_F(ExchangeRulesTest, SecondHeaderReplyForTheSameIndexIsIgnored)
{
    engine.StartSingleBackup(TransferKind::SceneEffectBackup, 3, dir.filePath("x.scn"));
    engine.rateAcknowledged();
    engine.fileTransferReply(headerReply(17, 3, 1000));
    // Step 1 asks for a data packet, so an accepted header answer shows up as one such request.
    EXPECT_EQ(sentCount(1), 1);
    engine.fileTransferReply(headerReply(17, 3, 1000));
    EXPECT_EQ(sentCount(1), 1);
    EXPECT_EQ(engine.job().packetCount, 2);
    // 1000 bytes need two packets, 512 and then 488. The last length decides how much of the final
    // payload belongs in the file.
    EXPECT_EQ(engine.job().lastPacketBytes, 1000 - 512);
}

TEST_F(ExchangeRulesTest, AnswersForAnotherFileIndexOrPacketAreIgnored)
{
    engine.StartSingleBackup(TransferKind::SceneEffectBackup, 3, dir.filePath("x.scn"));
    engine.rateAcknowledged();
    engine.fileTransferReply(headerReply(17, 4, 1000));  // another mode
    engine.fileTransferReply(headerReply(33, 3, 1000));  // another file number
    EXPECT_EQ(sentCount(1), 0);
    // 1024 bytes fill exactly two packets, so the second is the last one and is written whole.
    engine.fileTransferReply(headerReply(17, 3, 1024));
    engine.fileDataPacket(dataPacket(3, 2, patternBytes(512, 2)));  // not the awaited packet
    engine.fileDataPacket(dataPacket(4, 1, patternBytes(512, 2)));  // another index
    EXPECT_EQ(engine.job().packetNo, 1);
    QByteArray damaged = dataPacket(3, 1, patternBytes(512, 1));
    // Flips one payload bit after sealing. The packet goes through the dispatcher because the sum
    // is checked there, before the engine sees it.
    damaged[100] = char(damaged[100] ^ 1);
    dispatcher.dispatch(damaged);
    EXPECT_EQ(engine.job().packetNo, 1);
    engine.fileDataPacket(dataPacket(3, 1, patternBytes(512, 1)));
    engine.fileDataPacket(dataPacket(3, 1, patternBytes(512, 1)));  // already written
    EXPECT_EQ(engine.job().packetNo, 2);
    engine.fileDataPacket(dataPacket(3, 2, patternBytes(512, 2)));
    EXPECT_EQ(result, QString::fromUtf8("备份完成"));
    // Also proves that the repeated first packet was not written twice.
    EXPECT_EQ(readAll(dir.filePath("x.scn")), patternBytes(512, 1) + patternBytes(512, 2));
}

TEST_F(ExchangeRulesTest, ProgressFollowsTheBackupOfAFile)
{
    engine.StartSingleBackup(TransferKind::SoundEffectBackup, 5, dir.filePath("x.sdc"));
    engine.rateAcknowledged();
    // Bytes 9 and 10 make 0x0600 = 1536 bytes, exactly three packets, which gives the range of 3
    // and the counter 1/3.
    engine.fileTransferReply(reply(0x6F, 12, {{4, 2}, {6, 33}, {7, 5}, {9, 0x06}, {10, 0x00}}));
    EXPECT_EQ(progress.message(), QString::fromUtf8("正在备份声控效果灯-模式5的数据，请稍后..."));
    EXPECT_EQ(progress.range(), 3);
    EXPECT_EQ(progress.counterText(), QStringLiteral("1/3"));
}

TEST_F(ExchangeRulesTest, EmptyFileOnBackupFillsTheBarWithoutCounter)
{
    engine.StartSingleBackup(TransferKind::SceneEffectBackup, 1, dir.filePath("x.scn"));
    engine.rateAcknowledged();
    engine.fileTransferReply(headerReply(17, 1, 0));
    // A size of 0 leaves no packet to ask for, so the backup finishes on the header answer and
    // still creates the empty file.
    EXPECT_EQ(sentCount(1), 0);
    EXPECT_EQ(result, QString::fromUtf8("备份完成"));
    EXPECT_TRUE(QFile::exists(dir.filePath("x.scn")));
    EXPECT_EQ(readAll(dir.filePath("x.scn")).size(), 0);
}

TEST_F(ExchangeRulesTest, LoadAnnouncesTheSizeAndSendsPacketsOnlyAfterEachAcknowledgement)
{
    // 1100 bytes are two full packets and a last one of 76.
    writeAll(dir.filePath("m.scn"), patternBytes(1100, 9));
    engine.StartSingleLoad(TransferKind::SceneEffectLoad, 2, dir.filePath("m.scn"));
    engine.rateAcknowledged();
    EXPECT_EQ(progress.counterText(), QStringLiteral("0/3"));
    EXPECT_EQ(progress.message(), QString::fromUtf8("正在加载场景效果灯-模式2的数据，请稍后..."));
    const QByteArray announcement = sender.sent.back().frame;
    // Step 4, file number 17 (0x11) in byte 6, mode 2 in byte 7, then the size in three bytes:
    // 0x00044C is 1100.
    EXPECT_EQ(announcement.mid(4, 7).toHex().toStdString(), "04001102" "00044c");
    engine.fileTransferReply(reply(0x6F, 12, {{4, 4}, {6, 17}, {7, 2}}));
    ASSERT_EQ(sender.sent.back().frame.size(), data_packet::kLength);
    engine.fileTransferReply(reply(0x6F, 12, {{4, 4}, {6, 17}, {7, 2}}));  // repeated: ignored
    int packets = 0;
    for (const auto& s : sender.sent)
        packets += s.frame.size() == data_packet::kLength;
    EXPECT_EQ(packets, 1);
    const QByteArray first = sender.sent.back().frame;
    // Packets sent to the controller start with AA F1 F2 AA, those received with AA F2 F1 AA; byte
    // 7 holds the mode in both.
    EXPECT_EQ(first.left(8).toHex().toStdString(), "aaf1f2aa02006f02");
    EXPECT_EQ(std::uint8_t(first[8]), 17);
    // An acknowledgement of another packet does not advance.
    engine.fileTransferReply(reply(0x6F, 12, {{4, 3}, {6, 17}, {7, 2}, {10, 2}}));
    EXPECT_EQ(engine.job().packetNo, 1);
    // Step 3 acknowledges the packet numbered in bytes 9 and 10. Each matching one releases the
    // next packet, so after numbers 1 and 2 the third is the last frame sent.
    engine.fileTransferReply(reply(0x6F, 12, {{4, 3}, {6, 17}, {7, 2}, {10, 1}}));
    engine.fileTransferReply(reply(0x6F, 12, {{4, 3}, {6, 17}, {7, 2}, {10, 2}}));
    const QByteArray last = sender.sent.back().frame;
    EXPECT_EQ(readField(last, data_packet::payloadLength), 1100u - 1024u);
    EXPECT_EQ(last.mid(data_packet::kPayloadOffset, 76), patternBytes(1100, 9).mid(1024));
    // The rest of a short payload is zero, not left over from the packet before. The sum in byte
    // 523 covers this padding as well.
    EXPECT_EQ(last.mid(data_packet::kPayloadOffset + 76, 512 - 76), QByteArray(512 - 76, '\0'));
    EXPECT_EQ(std::uint8_t(last[523]), controller_protocol::checksum(last, 523));
    EXPECT_EQ(last.mid(524).toHex().toStdString(), "ff8889");
    // The load is complete once the last packet is acknowledged, not when it is sent.
    engine.fileTransferReply(reply(0x6F, 12, {{4, 3}, {6, 17}, {7, 2}, {10, 3}}));
    EXPECT_EQ(result, QString::fromUtf8("加载完成"));
}

TEST_F(ExchangeRulesTest, LoadRetryResendsTheSamePacket)
{
    writeAll(dir.filePath("m.scn"), patternBytes(600, 1));
    engine.StartSingleLoad(TransferKind::SceneEffectLoad, 1, dir.filePath("m.scn"));
    engine.rateAcknowledged();
    engine.fileTransferReply(reply(0x6F, 12, {{4, 4}, {6, 17}, {7, 1}}));
    const QByteArray packet = sender.sent.back().frame;
    const size_t before = sender.sent.size();
    // 200 ms without an acknowledgement bring exactly one repeat, and it must equal the first
    // sending byte for byte.
    scheduler.advance(200);
    ASSERT_EQ(sender.sent.size(), before + 1);
    EXPECT_EQ(sender.sent.back().frame, packet);
}

TEST_F(ExchangeRulesTest, FileTooLargeForA24BitSizeIsNotSent)
{
    QFile big(dir.filePath("big.scn"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 0x1000000 is one more than three size bytes can hold, the largest being 0xFFFFFF. Resizing
    // gets there without writing the content.
    ASSERT_TRUE(big.resize(0x1000000));
    big.close();
    engine.StartSingleLoad(TransferKind::SceneEffectLoad, 1, dir.filePath("big.scn"));
    engine.rateAcknowledged();
    // No announcement goes out: the refusal comes after the rate switch, at the point where the
    // size would be sent.
    EXPECT_EQ(sentCount(4), 0);
    EXPECT_EQ(result, QString::fromUtf8(ProgressState::kFileFormatText));
}

TEST_F(ExchangeRulesTest, StartRefusesKindsAndModesOutsideTheTables)
{
    // Both modes lie one past the end: scene effects have 16 and sound effects 10.
    EXPECT_EQ(engine.StartSingleBackup(TransferKind::SceneEffectBackup, 17, dir.filePath("x")).result,
              TransferEngine::Start::InvalidRequest);
    EXPECT_EQ(engine.StartSingleBackup(TransferKind::SoundEffectBackup, 11, dir.filePath("x")).result,
              TransferEngine::Start::InvalidRequest);
    // The numbers are valid here; it is the load kind handed to a backup that is refused.
    EXPECT_EQ(engine.StartKindBackup(TransferKind::SceneEffectLoad, 17, 16, true, dir.filePath("x")).result,
              TransferEngine::Start::InvalidRequest);
    EXPECT_EQ(engine.StartConfigLoad(dir.filePath("x"), 4).result, TransferEngine::Start::InvalidRequest);
    // Kind, numbers and selection are all in order, so it is the missing file that decides the
    // result.
    EXPECT_EQ(engine.StartKindLoad(TransferKind::SceneEffectLoad, 17, 16, true, dir.filePath("missing")).result,
              TransferEngine::Start::FileNotOpened);
    // None of the refused starts sent a frame, not even the rate switch request.
    EXPECT_TRUE(sender.sent.empty());
}

TEST_F(ExchangeRulesTest, FolderThatCannotBeCreatedIsReported)
{
    writeAll(dir.filePath("plain"), "a file where the folder should go");
    engine.setProgramFolder(dir.filePath("plain"));
    // With no folder given, the engine makes its own below the program folder, named after the
    // kind. That fails because "plain" is a file.
    const auto outcome = engine.StartKindBackup(TransferKind::SoundEffectBackup, 33, 10, false);
    EXPECT_EQ(outcome.result, TransferEngine::Start::FolderNotCreated);
    // The outcome names the folder that could not be made, so the caller can show it.
    EXPECT_EQ(outcome.folder, dir.filePath(QString::fromUtf8("plain/声控效果灯")));
}

}  // namespace
