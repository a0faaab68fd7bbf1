/*
 * Checks which folder the program keeps its files in: the executable's own if it can be written
 * to, otherwise the per-user one. The table tests the bare rule with made-up paths that need not
 * exist, and the last test asks for the folder of the running process.
 */
#include "common/program_folder.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gtest/gtest.h>

struct FolderCase {
    const char* executableFolder;
    bool writable;
    const char* userData;
    const char* expected;
};

class ProgramFolderRule : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ProgramFolderRule, PrefersAWritableExecutableFolder)
{
    const FolderCase& c = GetParam();
    EXPECT_EQ(program_folder::choose(QString::fromUtf8(c.executableFolder), c.writable, QString::fromUtf8(c.userData)),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramFolderRule, ::testing::Values(
    FolderCase{"/opt/vantor", true, "/home/u/.local/share/vantor", "/opt/vantor"},
    FolderCase{"/usr/bin", false, "/home/u/.local/share/vantor", "/home/u/.local/share/vantor"},
    // Without a per-user folder the executable's folder is all there is.
    FolderCase{"/usr/bin", false, "", "/usr/bin"}));

TEST(ProgramFolder, TheTestsOwnFolderIsWritableSoItIsChosen)
{
    // The expectation below holds only where the test binary lies in a writable folder, so that is
    // checked first.
    ASSERT_TRUE(QFileInfo(QCoreApplication::applicationDirPath()).isWritable());
    EXPECT_EQ(program_folder::path(), QCoreApplication::applicationDirPath());
}
