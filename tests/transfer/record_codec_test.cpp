#include "common/controller_protocol.h"
#include "common/gbk_text.h"
#include "vantor/transfer/data_model.h"
#include "vantor/transfer/table_records.h"
#include "vantor/transfer/transfer_frames.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldTable, BigAndLittleEndianFields)
{
    QByteArray bytes(6, '\0');
    writeField(bytes, Field{1, 3}, 0x123456);
    writeField(bytes, Field{4, 2, ByteOrder::Little}, 0xABCD);
    EXPECT_EQ(bytes.toHex().toStdString(), "00123456cdab");
    EXPECT_EQ(readField(bytes, Field{1, 3}), 0x123456u);
    EXPECT_EQ(readField(bytes, Field{4, 2, ByteOrder::Little}), 0xABCDu);
    EXPECT_EQ(readField(bytes, Field{5, 3}), 0xAB0000u) << "bytes past the end read as 0";
}

TEST(FileFrames, RequestsCarryFileIndexAndTwentyFourBitNumbers)
{
    EXPECT_EQ(fileHeaderRequest(0xB3, 17, 3).toHex().toStdString(), "fa0c6fb3020011030000003e");
    const QByteArray packetRequest = filePacketRequest(0xB3, 17, 3, 0x010203);
    EXPECT_EQ(packetRequest.mid(4, 7).toHex().toStdString(), "01001103010203");
    const QByteArray announcement = fileAnnouncement(0xB5, 33, 10, 70000);
    EXPECT_EQ(announcement.mid(3, 8).toHex().toStdString(), "b50400210a011170");
    EXPECT_EQ(configPartHeaderRequest(0xB3, 6).toHex().toStdString(), "fa0a82b306000000003f");
    EXPECT_EQ(configPacketRequest(0xB3, 1, 300).mid(4, 3).toHex().toStdString(), "01012c");
}

TEST(ConfigPackets, ReceivedPacketIsRewrittenIntoItsStoredForm)
{
    QByteArray received(527, '\x11');
    received.replace(0, 4, QByteArray::fromHex("AAFF55AA"));
    const QByteArray stored = storedConfigPacket(received);
    EXPECT_EQ(stored.left(4).toHex().toStdString(), "aaffffaa");
    EXPECT_EQ(std::uint8_t(stored[6]), 0x80);
    EXPECT_EQ(std::uint8_t(stored[523]), controller_protocol::checksum(stored, 523));
    EXPECT_EQ(stored.mid(524).toHex().toStdString(), "ff8889");
    const QByteArray sent = configPacketToSend(stored, 0xB7);
    EXPECT_EQ(std::uint8_t(sent[7]), 0xB7);
    EXPECT_EQ(std::uint8_t(sent[523]), controller_protocol::checksum(sent, 523));
}

TEST(GroupFrame, BitmapPutsLampOneInTheTopBit)
{
    QByteArray frame(40, '\0');
    const QByteArray bitmap = QByteArray::fromHex("81800000000040");
    frame.replace(10, 7, bitmap);
    frame[8] = 5;
    frame[9] = 1;
    frame[17] = 20;  // longer than allowed: the first 16 bytes count
    frame.replace(18, 16, QByteArray("ABCDEFGHIJKLMNOP"));
    const auto group = decodeGroupAnswer(frame);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->lamps, (std::set<int>{1, 8, 9, 50}));
    EXPECT_EQ(group->groupNo, 5);
    EXPECT_EQ(group->name, QStringLiteral("ABCDEFGHIJKLMNOP"));
}

TEST(LampFrame, ReadRequestAndAnswer)
{
    const QByteArray request = lampReadRequest(0xB3, 7);
    EXPECT_EQ(request.left(8).toHex().toStdString(), "fa2060b301000701");
    EXPECT_EQ(request.size(), 32);
    QByteArray answer = request;
    answer[0] = char(0xFD);
    answer[8] = 0x01;
    answer[9] = 0x2C;
    answer[10] = 12;
    const QByteArray name = gbk::encode(QString::fromUtf8("摇头灯"));
    answer[11] = char(name.size());
    answer.replace(12, name.size(), name);
    answer[28] = 4;
    const auto lamp = decodeLampAnswer(answer);
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->lampNo, 7);
    EXPECT_EQ(lamp->dmxStart, 300);
    EXPECT_EQ(lamp->channels, 12);
    EXPECT_EQ(lamp->name, QString::fromUtf8("摇头灯"));
    EXPECT_EQ(lamp->librarySlot, 4);
    EXPECT_TRUE(lamp->enabled);
}

QByteArray libraryPage(int page, int total, const std::vector<QByteArray>& names)
{
    QByteArray frame(180, '\0');
    frame[0] = char(0xFD);
    frame[6] = char(page);
    frame[7] = char(total);
    for (size_t i = 0; i < names.size(); ++i) {
        frame[int(8 + 33 * i)] = char(names[i].size());
        frame.replace(int(9 + 33 * i), names[i].size(), names[i]);
    }
    return frame;
}

TEST(LibraryNames, SevenNamesArriveInTwoPages)
{
    CDataModel model;
    const auto first = decodeLibraryNamePage(libraryPage(1, 7, {"a", "b", "c", "d", "e"}));
    const auto second = decodeLibraryNamePage(libraryPage(2, 7, {"f", "g", "junk"}));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->names.size(), 2u) << "a page carries at most total - 5(k-1) names";
    EXPECT_FALSE(model.storeLibraryNamePage(*first));
    EXPECT_TRUE(model.storeLibraryNamePage(*second));
    EXPECT_EQ(model.libraryNames, (QStringList{"a", "b", "c", "d", "e", "f", "g"}));
    // A late page 2 is stored again; a page beyond the table changes nothing.
    const auto beyond = decodeLibraryNamePage(libraryPage(60, 7, {"x"}));
    ASSERT_TRUE(beyond);
    model.storeLibraryNamePage(*beyond);
    EXPECT_EQ(model.libraryNames.size(), 7);
    EXPECT_FALSE(decodeLibraryNamePage(libraryPage(0, 7, {})).has_value());
}

TEST(LibraryNames, EmptyTableIsOnePage)
{
    CDataModel model;
    model.libraryNames = {"old"};
    EXPECT_TRUE(model.storeLibraryNamePage(*decodeLibraryNamePage(libraryPage(1, 0, {}))));
    EXPECT_TRUE(model.libraryNames.isEmpty());
}

TEST(FigureNames, ThirtyNamesPerPageKeyedFromOne)
{
    QByteArray packet(526, '\0');
    packet.replace(0, 4, QByteArray::fromHex("AAF6F7AA"));
    packet[6] = 0x61;
    packet[12] = 2;
    packet[13 + 17 * 29] = 3;
    packet.replace(14 + 17 * 29, 3, "end");
    CDataModel model;
    const auto page = decodeFigureNamePage(packet);
    ASSERT_TRUE(page);
    ASSERT_TRUE(model.storeFigureNamePage(FigureTable::Colour, *page));
    EXPECT_EQ(model.colourFigureNames.at(60), QStringLiteral("end"));
    EXPECT_EQ(model.colourFigureNames.at(31), QString());
    packet[6] = 0x62;
    EXPECT_FALSE(decodeFigureNamePage(packet).has_value());
}

TEST(DataModel, StartsWithDefaultsAndEmptyFigureNames)
{
    const CDataModel model;
    EXPECT_EQ(model.lamps[0].number, -1);
    EXPECT_EQ(model.lamps[0].librarySlot, -1);
    EXPECT_EQ(model.lamps[0].channels, 0);
    EXPECT_EQ(model.groups[29].number, 30);
    EXPECT_EQ(model.sceneModules[29].groupNo, 30);
    EXPECT_EQ(model.sceneModules[0].values, (std::array<qint32, 8>{1, 2, 2, 3, 2, 1, 1, 1}));
    EXPECT_EQ(model.channelData.size(), 960);
    EXPECT_EQ(model.motionFigureNames.size(), 255u);
    EXPECT_EQ(model.motionFigureNames.begin()->first, 1);
    EXPECT_EQ(model.job.kind, TransferKind::Idle);
    EXPECT_EQ(model.job.chain, 8);
}

TEST(TransferJob, PacketArithmetic)
{
    struct Case {
        int size;
        int backupPackets;
        int loadPackets;
        int lastBytesOnLoad;
    };
    for (const Case& c : {Case{0, 0, 1, 0}, Case{1, 1, 1, 1}, Case{512, 1, 1, 512}, Case{513, 2, 2, 1},
                          Case{1024, 2, 2, 512}, Case{0xFFFFFF, 32768, 32768, 511}}) {
        TransferJob job;
        job.setFileSize(c.size);
        EXPECT_EQ(job.packetCount, c.backupPackets) << c.size;
        job.setLoadFileSize(c.size);
        EXPECT_EQ(job.packetCount, c.loadPackets) << c.size;
        EXPECT_EQ(job.lastPacketBytes, c.lastBytesOnLoad) << c.size;
        EXPECT_EQ(job.packetNo, 1);
    }
}

}  // namespace
