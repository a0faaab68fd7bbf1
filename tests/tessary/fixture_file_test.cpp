/*
 * Tests opening and saving fixture files through real files on disk. Each test works in its own
 * temporary folder, which is deleted when the test ends, and the golden files are only read.
 * Opening is checked by status, message and record, saving by its success flag, its message and
 * the bytes left on disk.
 */
#include "tessary/rules/fixture_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "fixture_builders.h"

namespace {

QString goldenPath(const char* name)
{
    // FIXTURE_GOLDEN_DIR has to be a string literal from the build, since it is joined with the
    // slash at compile time.
    return QStringLiteral(FIXTURE_GOLDEN_DIR "/") + QString::fromLatin1(name);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed ASSERT leaves only this helper, not the test that called it. On return the QFile
    // destructor closes the file, so the bytes can be read back.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(FixtureFile, OpenThenSaveGivesTheSameBytes)
{
    QTemporaryDir dir;
    const fixture_file::OpenResult opened = fixture_file::open(goldenPath("shutter_rgb_gobo.dat"));
    ASSERT_EQ(opened.status, fixture_file::OpenResult::Status::Ok);
    const QString copy = dir.filePath(QStringLiteral("copy.dat"));
    ASSERT_TRUE(fixture_file::save(copy, opened.fixture).ok);
    EXPECT_EQ(readFileBytes(copy), readFileBytes(goldenPath("shutter_rgb_gobo.dat")));
}

TEST(FixtureFile, OnlyTheFirstLineIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two_lines.dat"));
    // The line break ends the record: the text after it neither fails the open nor changes the
    // channel count.
    writeBytes(path, readFileBytes(goldenPath("three_channels.dat")) + "\r\ngarbage");
    const fixture_file::OpenResult opened = fixture_file::open(path);
    ASSERT_EQ(opened.status, fixture_file::OpenResult::Status::Ok);
    EXPECT_EQ(opened.fixture.channelCount, 3);
}

TEST(FixtureFile, EmptyFileIsABadFormatWithAResetRecord)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.dat"));
    writeBytes(path, {});
    const fixture_file::OpenResult opened = fixture_file::open(path);
    // An empty file does open, so the status differs from that of a missing one. The record handed
    // back equals a default one.
    EXPECT_EQ(opened.status, fixture_file::OpenResult::Status::BadFormat);
    EXPECT_EQ(opened.message, QStringLiteral("读取文件失败，文件格式不正确或者文件已损坏。"));
    EXPECT_TRUE(opened.fixture == FixtureDefinition{});
}

TEST(FixtureFile, MissingFileCannotOpen)
{
    QTemporaryDir dir;
    const fixture_file::OpenResult opened = fixture_file::open(dir.filePath(QStringLiteral("none.dat")));
    EXPECT_EQ(opened.status, fixture_file::OpenResult::Status::CannotOpen);
    EXPECT_FALSE(opened.message.isEmpty());
}

TEST(FixtureFile, FailedSaveLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.dat"));
    writeBytes(path, "old");
    FixtureDefinition unstorable;
    // A closing brace cannot be stored in a header text, so this save must fail and leave the
    // three old bytes as they are.
    unstorable.manufacturer = "a}b";
    EXPECT_FALSE(fixture_file::save(path, unstorable).ok);
    EXPECT_EQ(readFileBytes(path), QByteArray("old"));

    const QString inMissingFolder = dir.filePath(QStringLiteral("no/such/folder/x.dat"));
    const fixture_file::SaveResult failed = fixture_file::save(inMissingFolder, FixtureDefinition{});
    EXPECT_FALSE(failed.ok);
    // The message has to name the path, so the user sees which target failed.
    EXPECT_TRUE(failed.message.contains(inMissingFolder));
}

}  // namespace
