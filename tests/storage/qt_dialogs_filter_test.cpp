/*
 * Checks that qtFilter() keeps the text before the bar, so "文件 (*.bin)|*.bin" gives "文件 (*.bin)",
 * and returns text without a bar unchanged.
 */
#include "vantor/page/qt_user_prompts.h"

#include <gtest/gtest.h>

namespace {

TEST(QtUserPrompts, FiltersDropThePatternAfterTheBar)
{
    const std::pair<const char*, const char*> cases[] = {
        {"文件 (*.bin)|*.bin", "文件 (*.bin)"},
        {"KVO File(*.kvo)|*.kvo", "KVO File(*.kvo)"},
        {"文件 (*.scn)|*.scn", "文件 (*.scn)"},
        {"plain", "plain"},
    };
    for (const auto& [mfc, qt] : cases)
        EXPECT_EQ(QtUserPrompts::qtFilter(QString::fromUtf8(mfc)), QString::fromUtf8(qt)) << mfc;
}

}  // namespace
