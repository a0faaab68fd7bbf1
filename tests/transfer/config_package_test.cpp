/*
 * Checks how a configuration package is validated and split into parts, using packages built in
 * memory instead of a controller. One helper makes a sealed record, another strings records
 * together part by part, and the tests pass the bytes on through a read-only QBuffer. The buffer's
 * position is the state shared between calls: reading a part moves it on, while validation has to
 * leave it at the start.
 */
#include "vantor/transfer/config_package.h"
#include "vantor/transfer/transfer_frames.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

QByteArray stored(int part, int number)
{
    QByteArray packet(data_packet::kLength, '\0');
    packet.replace(0, 4, data_packet::configMagicStored());
    packet[6] = char(0x80);
    packet[8] = char(part);
    packet[9] = char(number >> 8);
    packet[10] = char(number);
    // A mark that tells where a packet came from even after relabelling: packet 20 of part 1
    // carries 30.
    packet[11] = char(part * 10 + number);
    // Sealing comes last so that it covers the bytes set above.
    data_packet::seal(packet);
    return packet;
}

QByteArray package(std::initializer_list<std::pair<int, int>> partsAndCounts)
{
    QByteArray bytes;
    for (auto [part, count] : partsAndCounts)
        for (int n = 1; n <= count; ++n)
            bytes += stored(part, n);
    return bytes;
}

TEST(ConfigPackage, SelectionsAndTheirParts)
{
    EXPECT_EQ(config_package::partsForSelection(0), (std::vector<int>{1, 6}));
    EXPECT_EQ(config_package::partsForSelection(1), (std::vector<int>{2}));
    EXPECT_EQ(config_package::partsForSelection(2), (std::vector<int>{3, 5}));
    // Part 5 comes after 6: this is the sending order, not a sorted list.
    EXPECT_EQ(config_package::partsForSelection(3), (std::vector<int>{1, 2, 3, 6, 5}));
    EXPECT_TRUE(config_package::partsForSelection(4).empty());
}

TEST(ConfigPackage, PartFiveIsPacketsTwentyToThirtySixOfPartOneRelabelled)
{
    // Part 1 gets 40 packets so that 37 to 40 exist and must be left out of part 5.
    QByteArray bytes = package({{1, 40}, {2, 3}});
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    std::vector<int> numbers;
    while (auto packet = config_package::nextPacketOfPart(buffer, 5)) {
        EXPECT_EQ(readField(*packet, data_packet::fileNo), 5u);
        numbers.push_back(int(readField(*packet, data_packet::packetNo)));
        // New number plus 19 is the number in part 1: packet 1 was 20 and carries 30, packet 17
        // was 36 and carries 46.
        EXPECT_EQ(std::uint8_t(packet->at(11)), std::uint8_t(10 + numbers.back() + 19));
    }
    ASSERT_EQ(numbers.size(), 17u);
    EXPECT_EQ(numbers.front(), 1);
    EXPECT_EQ(numbers.back(), 17);
    // The pass above moved the read position, so the next one starts from the front again.
    buffer.seek(0);
    int partTwo = 0;
    while (config_package::nextPacketOfPart(buffer, 2))
        ++partTwo;
    EXPECT_EQ(partTwo, 3);
}

TEST(ConfigPackage, ValidationOfWholeRecords)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool valid;
    };
    QByteArray badMagic = package({{1, 2}});
    // Third byte of the second record, which shows that checking goes on past the first one.
    badMagic[527 + 2] = 0x55;
    QByteArray badFamily = package({{1, 2}});
    badFamily[6] = 0x6F;
    QByteArray badTrailer = package({{2, 1}});
    badTrailer[526] = 0x00;
    QByteArray unknownPart = package({{4, 1}});
    const Case cases[] = {
        {"parts 1 2 3 6", package({{1, 36}, {2, 16}, {3, 16}, {6, 40}}), true},
        {"one part", package({{3, 1}}), true},
        {"empty", QByteArray(), false},
        {"loose bytes", package({{1, 1}}) + QByteArray(10, '\0'), false},
        {"magic", badMagic, false},
        {"family byte", badFamily, false},
        {"trailer", badTrailer, false},
        {"unknown part", unknownPart, false},
    };
    for (const Case& c : cases) {
        // QBuffer wants a pointer to a non-const array, and the cases are const, so it gets a
        // copy.
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(config_package::validate(buffer), c.valid) << c.name;
        // Holds for refused packages too: a caller can read from the start right after validating.
        EXPECT_EQ(buffer.pos(), 0) << c.name;
    }
}

}  // namespace
