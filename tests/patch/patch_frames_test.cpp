// The short commands of the library setting page, byte for byte.
#include "vantor/patch/patch_frames.h"

#include "answer_frames.h"

#include <gtest/gtest.h>

namespace {
// The model code each builder is given; it has to come out as the fourth byte of each frame.
constexpr std::uint8_t kModel = 0xB3;
using answer_frames::sealed;
}  // namespace

TEST(PatchFrames, ShortCommands)
{
    struct Case {
        const char* name;
        QByteArray built;
        QByteArray expected;
    };
    // The second byte of each frame equals the length given to sealed: 0x0C is 12 and 0x14 is 20.
    const std::vector<Case> cases = {
        {"library delete all", patch_frames::libraryDeleteAll(kModel), sealed(QByteArray::fromHex("FA0C60B303FF"), 12)},
        {"library save", patch_frames::librarySave(kModel), sealed(QByteArray::fromHex("FA0C60B303F1"), 12)},
        {"page refresh", patch_frames::pageRefresh(kModel), sealed(QByteArray::fromHex("FA1460B305"), 20)},
    };
    // Compared as hex text, so a failure prints readable bytes.
    for (const Case& c : cases)
        EXPECT_EQ(c.built.toHex(' '), c.expected.toHex(' ')) << c.name;
}
