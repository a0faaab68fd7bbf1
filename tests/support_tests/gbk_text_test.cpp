/*
 * Checks the GBK conversion both ways, the reading of fixed-width fields and the test for text
 * that GBK cannot hold.
 */
#include "common/gbk_text.h"

#include <gtest/gtest.h>

TEST(GbkText, RoundTripsChineseAsTwoBytesPerCharacter)
{
    const QString text = QString::fromUtf8("场景配置");
    const QByteArray bytes = gbk::encode(text);
    EXPECT_EQ(bytes.size(), 8);
    EXPECT_EQ(bytes.toHex(), QByteArray("b3a1beb0c5e4d6c3"));
    EXPECT_EQ(gbk::decode(bytes), text);
}

TEST(GbkText, FieldStopsAtFirstNulOrWidth)
{
    const char field[6] = {'a', 'b', '\0', 'c', 'd', 'e'};
    EXPECT_EQ(gbk::decodeField(field, 6), QString("ab"));
    // No NUL here, so the width alone ends the text and nothing past the array may be read.
    const char full[3] = {'x', 'y', 'z'};
    EXPECT_EQ(gbk::decodeField(full, 3), QString("xyz"));
}

TEST(GbkText, ReportsCharactersWithoutGbkForm)
{
    EXPECT_TRUE(gbk::canEncode(QString::fromUtf8("灯库 abc")));
    EXPECT_FALSE(gbk::canEncode(QString::fromUtf8("😀")));
}
