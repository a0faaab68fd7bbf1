// The lamp, group and slot-name records, byte for byte, both directions.
#include "vantor/model/group_codec.h"
#include "vantor/model/lamp_codec.h"
#include "vantor/model/library_page_codec.h"

#include "common/controller_protocol.h"
#include "answer_frames.h"
#include "common/gbk_text.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint8_t kModel = 0xB3;

using answer_frames::sealed;

// One frame as a codec builds it, next to the same frame put together by hand.
struct FrameCase {
    const char* name;
    QByteArray built;
    QByteArray expected;
};

}  // namespace

TEST(RecordCodecs, EveryFrameHasTheLayoutOfItsRecord)
{
    const QByteArray eightHanzi = gbk::encode(QStringLiteral("舞台左侧摇头灯一"));
    // A Chinese character takes two bytes in GBK, so these eight fill the 16-byte name field to
    // its end and leave no room for a NUL.
    ASSERT_EQ(eightHanzi.size(), 16);
    const LampValues lamp3{3, true, 300, 16, QStringLiteral("舞台左侧摇头灯一"), 2};
    // 70000 % 65536 is 4464, or 1170 in hex, which gives an address with two different bytes and
    // so shows their order. 255 is the largest channel count one byte can hold.
    const LampValues off{7, false, 70000 % 65536, 255, QStringLiteral("Spot"), 0};
    const GroupValues group2{2, true, {1, 8, 9, 50}, QStringLiteral("Front")};
    // The second byte of a frame is its full length and matches the number given to sealed(): 20
    // in hex is 32 for lamps, 28 is 40 for groups, 0C is 12 for reading the slot table. A delete
    // of one record differs from a delete of all in the action byte, F1 against FF.
    const std::vector<FrameCase> cases = {
        {"lamp write: lamp 3, enabled, address 300, 16 channels, 16-byte name, slot 2",
         lampWrite(kModel, lamp3),
         sealed(QByteArray::fromHex("FA2060B3"  // header, model code
                                    "01"        // sub-command
                                    "01"        // write
                                    "03"        // lamp 3
                                    "01"        // enabled
                                    "012C"      // address 300, big-endian
                                    "10"        // 16 channels
                                    "10")       // name length
                    + eightHanzi                // name
                    + QByteArray::fromHex("02"),  // slot 2
                32)},
        {"lamp write: not enabled, address 4464, 255 channels, slot 0",
         lampWrite(kModel, off),
         sealed(QByteArray::fromHex("FA2060B3010107001170FF04") + QByteArray("Spot") + QByteArray(12, '\0'), 32)},
        {"lamp delete one", lampDeleteOne(kModel, 9), sealed(QByteArray::fromHex("FA2060B301F109"), 32)},
        {"lamp delete all", lampDeleteAll(kModel), sealed(QByteArray::fromHex("FA2060B301FF"), 32)},
        {"group write: group 2 with lamps 1, 8, 9, 50",
         groupWrite(kModel, group2),
         sealed(QByteArray::fromHex("FA2860B3"  // header
                                    "02"        // sub-command
                                    "01"        // write
                                    "01" "00"   // fixed
                                    "02"        // group 2
                                    "01"        // enabled
                                    "81800000000040"  // lamps 1, 8 | 9 | ... | 50
                                    "05")       // name length
                    + QByteArray("Front"),
                40)},
        {"group delete one", groupDeleteOne(kModel, 30), sealed(QByteArray::fromHex("FA2860B302F101001E01"), 40)},
        {"group delete all", groupDeleteAll(kModel), sealed(QByteArray::fromHex("FA2860B302FF01000001"), 40)},
        {"lamp read", lampReadRequest(kModel, 7), sealed(QByteArray::fromHex("FA2060B301000701"), 32)},
        {"group read", groupReadRequest(kModel, 5), sealed(QByteArray::fromHex("FA2860B30200010005 01"), 40)},
        {"slot table read", libraryTableReadRequest(kModel), sealed(QByteArray::fromHex("FA0C60B303"), 12)},
    };
    for (const FrameCase& c : cases)
        EXPECT_EQ(c.built.toHex(' '), c.expected.toHex(' ')) << c.name;
}

TEST(RecordCodecs, GroupBitmapPutsLampOneInTheTopBit)
{
    struct Case {
        std::set<int> lamps;
        const char* hex;
    };
    // Lamp n sits in byte (n - 1) / 8, at bit (n - 1) % 8 counted from the top. Lamps 1 and 8 give
    // 80 + 01 = 81 in the first byte and lamp 9 gives 80 in the second. Lamp 50 falls in byte 6 at
    // bit 1, which is 40. Seven bytes end at lamp 56, and numbers outside 1 to 56 are left out
    // without shifting the others.
    const std::vector<Case> cases = {
        {{}, "00000000000000"},
        {{1, 8, 9, 50}, "81800000000040"},
        {{51, 56}, "00000000000021"},
        {{0, 57, 100}, "00000000000000"},  // outside the bitmap
    };
    for (const Case& c : cases)
        EXPECT_EQ(groupBitmap(c.lamps).toHex(), QByteArray(c.hex));
}

TEST(RecordCodecs, SevenNamesGoOutAsTwoPages)
{
    std::vector<QByteArray> names;
    for (int i = 1; i <= 7; ++i)
        names.push_back("lib" + QByteArray::number(i));
    // Index 5 is the sixth name and so the first on page 2. Its three characters take six bytes,
    // which shows that the length byte counts bytes, not characters.
    names[5] = gbk::encode(QStringLiteral("摇头灯"));
    const std::vector<QByteArray> pages = libraryNamePages(kModel, names);
    ASSERT_EQ(pages.size(), 2u);
    QByteArray page2 = QByteArray::fromHex("FAB460B3"  // header
                                           "03"        // sub-command
                                           "01"        // write
                                           "02"        // page 2
                                           "07");      // seven names in all
    page2 += char(6) + gbk::encode(QStringLiteral("摇头灯"));
    // An entry is 33 bytes, one for the length and 32 for the name. This one uses 1 + 6 = 7, so 26
    // zeros must follow before the next entry begins.
    page2 += QByteArray(33 - 7, '\0');
    page2 += QByteArray("\x04lib7", 5);
    EXPECT_EQ(pages[1].toHex(' '), sealed(page2, 180).toHex(' '));
    // Page 1 also carries the total of seven, not the five names it holds itself.
    EXPECT_EQ(pages[0].mid(6, 2).toHex(), QByteArray("0107"));
    // Entries begin at byte 8, so the fifth and last one on the page is at 8 + 4 * 33 = 140.
    EXPECT_EQ(pages[0].mid(8 + 4 * 33, 5), QByteArray("\x04lib5", 5));
}

TEST(RecordCodecs, EmptySlotTableIsOnePageWithTotalZero)
{
    const std::vector<QByteArray> pages = libraryNamePages(kModel, {});
    ASSERT_EQ(pages.size(), 1u);
    // Write, page 1, total 0. A table without names still needs a frame, or the controller would
    // not be told that it is empty.
    EXPECT_EQ(pages[0].mid(5, 3).toHex(), QByteArray("010100"));
}

// What the controller answers is read with the same fields the writes are built with.
TEST(RecordCodecs, AnswersReadBackWhatTheirLayoutCarries)
{
    const std::optional<LampValues> lamp = decodeLamp(answer_frames::lamp(
        {.number = 7, .enabled = true, .dmxStart = 300, .channels = 12, .name = gbk::encode(QStringLiteral("摇头灯")), .slot = 4}));
    // Stops here if the frame was refused, because the next line reads through the optional.
    ASSERT_TRUE(lamp);
    EXPECT_EQ(*lamp, (LampValues{7, true, 300, 12, QStringLiteral("摇头灯"), 4}));

    QByteArray longName = answer_frames::group({.number = 5, .lamps = {1, 8, 9, 50, 56}, .name = "ABCDEFGHIJKLMNOP"});
    // Byte 17 is the name length, after ten bytes of header and fields and seven of bitmap. Taken
    // at its word, 20 would read four bytes past the name field.
    longName[17] = 20;  // longer than allowed: the first 16 bytes count
    const std::optional<GroupValues> group = decodeGroup(longName);
    ASSERT_TRUE(group);
    EXPECT_EQ(*group, (GroupValues{5, true, {1, 8, 9, 50, 56}, QStringLiteral("ABCDEFGHIJKLMNOP")}));

    // A name stops at its first NUL whatever its length byte says.
    QByteArray nul = answer_frames::lamp({.number = 1, .name = "AB"});
    // Byte 11 is the lamp's name length. It now claims 16 bytes although "AB" is followed by
    // zeros.
    nul[11] = 16;
    EXPECT_EQ(decodeLamp(nul)->name, QStringLiteral("AB"));
    // One byte short of the full 32, or of 40 for a group, is enough for the answer to be refused.
    EXPECT_FALSE(decodeLamp(nul.left(31)).has_value());
    EXPECT_FALSE(decodeGroup(longName.left(39)).has_value());
}

TEST(RecordCodecs, AWriteIsKeptAsItTravels)
{
    const LampValues lamp{3, true, 1, 1, QStringLiteral("一二三四五六七八九"), 2};
    // Nine characters would take 18 bytes in GBK. The 16-byte field holds eight of them, and the
    // kept name is shortened to match what the controller receives.
    EXPECT_EQ(lampAsSent(lamp).name, QStringLiteral("一二三四五六七八"));
    const GroupValues group{2, true, {1, 57}, QStringLiteral("G")};
    // Lamp 57 has no bit in the seven-byte bitmap, so it is dropped from the kept set as well.
    EXPECT_EQ(groupAsSent(group).lamps, (std::set<int>{1}));
}
