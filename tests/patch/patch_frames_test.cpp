// The frames of the library setting page, byte for byte.
#include "vantor/patch/patch_frames.h"

#include "common/controller_protocol.h"
#include "answer_frames.h"
#include "common/gbk_text.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint8_t kModel = 0xB3;

using answer_frames::sealed;

struct FrameCase {
    const char* name;
    QByteArray built;
    QByteArray expected;
};

}  // namespace

TEST(PatchFrames, EveryFrameHasTheLayoutOfItsRecord)
{
    const QByteArray eightHanzi = gbk::encode(QStringLiteral("舞台左侧摇头灯一"));
    ASSERT_EQ(eightHanzi.size(), 16);
    patch_frames::LampWrite lamp3{3, true, eightHanzi, 300, 16, 2};
    patch_frames::LampWrite off{7, false, QByteArray("Spot"), 70000 % 65536, 255, 0};
    patch_frames::GroupWrite group2{2, true, {1, 8, 9, 50}, QByteArray("Front")};
    const std::vector<FrameCase> cases = {
        {"lamp write: lamp 3, enabled, address 300, 16 channels, 16-byte name, slot 2",
         patch_frames::lampWrite(kModel, lamp3),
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
         patch_frames::lampWrite(kModel, off),
         sealed(QByteArray::fromHex("FA2060B3010107001170FF04") + QByteArray("Spot") + QByteArray(12, '\0'), 32)},
        {"lamp delete one", patch_frames::lampDeleteOne(kModel, 9), sealed(QByteArray::fromHex("FA2060B301F109"), 32)},
        {"lamp delete all", patch_frames::lampDeleteAll(kModel), sealed(QByteArray::fromHex("FA2060B301FF"), 32)},
        {"group write: group 2 with lamps 1, 8, 9, 50",
         patch_frames::groupWrite(kModel, group2),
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
        {"group delete one", patch_frames::groupDeleteOne(kModel, 30), sealed(QByteArray::fromHex("FA2860B302F101001E01"), 40)},
        {"group delete all", patch_frames::groupDeleteAll(kModel), sealed(QByteArray::fromHex("FA2860B302FF01000001"), 40)},
        {"library delete all", patch_frames::libraryDeleteAll(kModel), sealed(QByteArray::fromHex("FA0C60B303FF"), 12)},
        {"library save", patch_frames::librarySave(kModel), sealed(QByteArray::fromHex("FA0C60B303F1"), 12)},
        {"page refresh", patch_frames::pageRefresh(kModel), sealed(QByteArray::fromHex("FA1460B305"), 20)},
    };
    for (const FrameCase& c : cases)
        EXPECT_EQ(c.built.toHex(' '), c.expected.toHex(' ')) << c.name;
}

TEST(PatchFrames, GroupBitmapPutsLampOneInTheTopBit)
{
    struct Case {
        std::set<int> lamps;
        const char* hex;
    };
    const std::vector<Case> cases = {
        {{}, "00000000000000"},
        {{1, 8, 9, 50}, "81800000000040"},
        {{51, 56}, "00000000000021"},
        {{0, 57, 100}, "00000000000000"},  // outside the bitmap
    };
    for (const Case& c : cases)
        EXPECT_EQ(patch_frames::groupBitmap(c.lamps).toHex(), QByteArray(c.hex));
}

TEST(PatchFrames, SevenNamesGoOutAsTwoPages)
{
    std::vector<QByteArray> names;
    for (int i = 1; i <= 7; ++i)
        names.push_back("lib" + QByteArray::number(i));
    names[5] = gbk::encode(QStringLiteral("摇头灯"));
    const std::vector<QByteArray> pages = patch_frames::libraryNamePages(kModel, names);
    ASSERT_EQ(pages.size(), 2u);
    QByteArray page2 = QByteArray::fromHex("FAB460B3"  // header
                                           "03"        // sub-command
                                           "01"        // write
                                           "02"        // page 2
                                           "07");      // seven names in all
    page2 += char(6) + gbk::encode(QStringLiteral("摇头灯"));
    page2 += QByteArray(33 - 7, '\0');
    page2 += QByteArray("\x04lib7", 5);
    EXPECT_EQ(pages[1].toHex(' '), sealed(page2, 180).toHex(' '));
    EXPECT_EQ(pages[0].mid(6, 2).toHex(), QByteArray("0107"));
    EXPECT_EQ(pages[0].mid(8 + 4 * 33, 5), QByteArray("\x04lib5", 5));
}

TEST(PatchFrames, EmptySlotTableIsOnePageWithTotalZero)
{
    const std::vector<QByteArray> pages = patch_frames::libraryNamePages(kModel, {});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].mid(5, 3).toHex(), QByteArray("010100"));
}
