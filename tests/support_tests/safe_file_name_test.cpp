/*
 * Checks from a table which file names are accepted: separators, drive colons, double dots,
 * control characters and the empty name are refused, while single dots and Chinese letters pass.
 */
#include "common/safe_file_name.h"

#include <gtest/gtest.h>

TEST(SafeFileName, AcceptsPlainNamesAndRefusesPathParts)
{
    struct Case { const char* name; bool safe; };
    const Case cases[] = {
        {"PAR灯.dat", true},   {"a.b.c", true},     {"", false},
        {"..", false},          {"../x.dat", false}, {"a/b", false},
        {"a\\b", false},        {"/etc/passwd", false}, {"C:x", false},
        {"x..y", false},        {"tab\tname", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSafeFileName(QString::fromUtf8(c.name)), c.safe) << c.name;
}
