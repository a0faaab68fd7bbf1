/*
 * Checks the 64-byte figure frame in both directions, as written to the controller and as decoded
 * from its answer. Byte 4 tells the table, 0x80 for motion and 0x81 for gradients. Bytes 9 to 32
 * hold the twelve points as x and y in turn, byte 33 the length of the name, and the name follows
 * from byte 34. Names are held to 16 bytes in GBK and must not end in half a character, whichever
 * way they travel.
 */
#include "vantor/figure/figure_geometry.h"
#include "vantor/model/figure_record.h"

#include "common/controller_protocol.h"
#include "common/gbk_text.h"

#include <gtest/gtest.h>

namespace {

TEST(FigureRecord, WriteCarriesPointsNameAndChecksum)
{
    figure_record::Figure figure{FigureTable::Colour, 61, figure_geometry::defaultPoints(), QStringLiteral("wave")};
    const QByteArray frame = figure_record::writeFrame(0x21, figure, 3);
    ASSERT_EQ(frame.size(), 64);
    EXPECT_EQ(quint8(frame[0]), 0xFA);
    EXPECT_EQ(quint8(frame[1]), 64);
    EXPECT_EQ(quint8(frame[2]), 0x61);
    EXPECT_EQ(quint8(frame[3]), 0x21);
    EXPECT_EQ(quint8(frame[4]), 0x81);
    EXPECT_EQ(quint8(frame[5]), 1);
    EXPECT_EQ(quint8(frame[7]), 3);
    EXPECT_EQ(quint8(frame[8]), 61);
    EXPECT_EQ(quint8(frame[9]), 240);
    EXPECT_EQ(quint8(frame[10]), 120);
    // Point 12 starts at 9 + 2 * 11 = 31.
    EXPECT_EQ(quint8(frame[31]), 180);
    EXPECT_EQ(quint8(frame[32]), 180);
    EXPECT_EQ(quint8(frame[33]), 4);
    // The fifth byte shows that the space after the name is zero.
    EXPECT_EQ(frame.mid(34, 5), QByteArray("wave\0", 5));
    // The last byte is the checksum of the 63 before it, so it must be set after all the others.
    EXPECT_EQ(quint8(frame[63]), controller_protocol::checksum(frame, 63));

    const QByteArray read = figure_record::readRequest(0x21, FigureTable::Motion, 2, 51);
    EXPECT_EQ(quint8(read[4]), 0x80);
    EXPECT_EQ(quint8(read[5]), 0);
    EXPECT_EQ(quint8(read[7]), 2);
    EXPECT_EQ(quint8(read[8]), 51);
}

TEST(FigureRecord, NamesAreCutAtACharacterBoundary)
{
    struct Case { QString name; int bytes; };
    // Each Chinese character takes two bytes, so eight fill the 16 exactly. A leading "a" shifts
    // them by one: 1 + 7 * 2 = 15, and the eighth no longer fits.
    const Case cases[] = {
        {QStringLiteral("abcdefghijklmnop"), 16},
        {QStringLiteral("abcdefghijklmnopq"), 16},
        {QStringLiteral("abcdefghijklmno中"), 15},  // the two-byte character would need 17
        {QStringLiteral("八个汉字八个汉字"), 16},
        {QStringLiteral("八个汉字八个汉字x"), 16},
        {QStringLiteral("a八个汉字八个汉字"), 15},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = figure_record::nameBytes(c.name);
        EXPECT_EQ(bytes.size(), c.bytes) << c.name.toStdString();
        // Half a character left at the end would not decode to the start of the original name.
        EXPECT_TRUE(c.name.startsWith(gbk::decode(bytes))) << c.name.toStdString();
    }
}

TEST(FigureRecord, AnswerGivesPointsAndAWholeName)
{
    QByteArray frame(64, '\0');
    frame[0] = char(0xFD);
    frame[1] = 64;
    frame[2] = 0x61;
    frame[4] = char(0x80);
    frame[8] = char(200);
    // Even i are x and odd i are y, so point 1 is (0, 10) and point 12 is (220, 230).
    for (int i = 0; i < 24; ++i)
        frame[9 + i] = char(10 * i);
    // 15 ASCII bytes then the lead byte of a two-byte character cut by the length.
    const QByteArray name = QByteArray("abcdefghijklmno") + gbk::encode(QStringLiteral("中"));
    // Seventeen bytes are put in place but the length says 16, so the name ends after the lead
    // byte. Decoding has to drop that byte.
    frame[33] = char(16);
    frame.replace(34, 17, name);
    const auto figure = figure_record::decode(frame);
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->table, FigureTable::Motion);
    EXPECT_EQ(figure->number, 200);
    EXPECT_EQ(figure->points[0], QPoint(0, 10));
    EXPECT_EQ(figure->points[11], QPoint(220, 230));
    EXPECT_EQ(figure->name, QStringLiteral("abcdefghijklmno"));

    // 0x82 belongs to neither figure table, so the frame must be refused.
    frame[4] = char(0x82);
    EXPECT_FALSE(figure_record::decode(frame)) << "not a figure";
    EXPECT_FALSE(figure_record::decode(frame.left(40))) << "short";
}

}  // namespace
