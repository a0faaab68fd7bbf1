/*
 * Checks the text log from choosing a file to writing entries from several threads. Opening picks
 * the numbered file to continue in, formatting places line breaks and the time stamp, and writing
 * appends and moves on to the next number once a file is full. Each test works in its own
 * temporary folder and reads the files back as raw bytes, after close() where it has written to
 * the log. Entries that cannot be stored are expected to vanish without an error.
 */
#include "vantor/app/text_log.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr qint64 kLimit = TextLog::kSizeLimit;

// The closing slash matters: callers append a file name directly, and folder() is expected to
// return the path in this same form.
QString logFolder(const QTemporaryDir& dir)
{
    return dir.path() + QStringLiteral("/DebugInfo/");
}

// Resizing gives the file its length without writing a log's worth of data. A failed assertion
// leaves only this helper, and the calling test goes on with the failure recorded.
void makeFile(const QString& folder, int number, qint64 size)
{
    QDir().mkpath(folder);
    QFile file(TextLog::fileName(folder, number));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size));
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

struct OpenCase {
    const char* name;
    std::vector<std::pair<int, qint64>> files;  // number, size
    int expectedNumber;
};

class TextLogOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(TextLogOpen, ChoosesTheFileToContinueIn)
{
    const OpenCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& [number, size] : c.files)
        makeFile(logFolder(dir), number, size);

    TextLog log;
    log.open(dir.path());
    EXPECT_EQ(log.fileNumber(), c.expectedNumber) << c.name;
    EXPECT_EQ(log.currentPath(), TextLog::fileName(logFolder(dir), c.expectedNumber)) << c.name;
}

// Only the size of the file found last counts, and exactly kSizeLimit is already full: file 4 at
// the limit gives 5, at 100 bytes it stays 4. The search does not see every file: with 0, 1, 3 and
// 6 it reaches 6, but with 1 and 4 it settles on 1.
INSTANTIATE_TEST_SUITE_P(Cases, TextLogOpen, ::testing::Values(
    OpenCase{"no files", {}, 0},
    OpenCase{"0..4, last small", {{0, 10}, {1, kLimit}, {2, kLimit}, {3, kLimit}, {4, 100}}, 4},
    OpenCase{"0..4, last exactly 1 MiB", {{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, kLimit}}, 5},
    OpenCase{"0..4, last over 1 MiB", {{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, kLimit + 7}}, 5},
    OpenCase{"only 5: probes miss it", {{5, 10}}, 0},
    OpenCase{"only 0, full", {{0, kLimit + 1}}, 1},
    OpenCase{"0 and 1, 1 full", {{0, 10}, {1, kLimit + 1}}, 2},
    OpenCase{"gap below the highest", {{0, 10}, {1, 10}, {3, 10}, {6, 10}}, 6},
    OpenCase{"probe 15 scans to 31", {{7, 10}, {15, 10}}, 15},
    OpenCase{"beyond the scan bound", {{1, 10}, {4, 10}}, 1},
    OpenCase{"large numbers", {{1999, 10}, {3999, kLimit}}, 4000}));

TEST(TextLogOpen, CreatesTheFolder)
{
    QTemporaryDir dir;
    TextLog log;
    log.open(dir.path());
    EXPECT_TRUE(QDir(logFolder(dir)).exists());
    EXPECT_EQ(log.folder(), logFolder(dir));
}

struct EntryCase {
    const char* message;
    const char* expected;
};

class TextLogEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(TextLogEntry, LeadingLineBreaksComeBeforeTheStamp)
{
    EXPECT_EQ(TextLog::formatEntry(GetParam().message, "[T]"), QByteArray(GetParam().expected));
}

// Line breaks at the very start are moved ahead of the entry's own "\r\n" and the stamp, so
// "\nabc" becomes "\n", "\r\n", "[T] ", "abc". Any other character ends that run: after a leading
// space the line break stays in the text.
INSTANTIATE_TEST_SUITE_P(Cases, TextLogEntry, ::testing::Values(
    EntryCase{"\nabc", "\n\r\n[T] abc"},
    EntryCase{"abc", "\r\n[T] abc"},
    EntryCase{"\r\n\r\nx\ny\n", "\r\n\r\n\r\n[T] x\ny\n"},
    EntryCase{"\n", "\n\r\n[T] "},
    EntryCase{" \nabc", "\r\n[T]  \nabc"}));

TEST(TextLog, FirstUseWritesDebugInfo0000WithATimeStamp)
{
    QTemporaryDir dir;
    TextLog log;
    log.setTimeStamps(true);
    log.open(dir.path());
    // The line break comes in as an argument, which shows that leading breaks are looked for in
    // the formatted message and not in the format string.
    log.write("%cabc", '\n');
    log.close();

    const QByteArray written = contents(logFolder(dir) + QStringLiteral("DebugInfo0000.txt"));
    static const QRegularExpression entry(
        QStringLiteral("^\\n\\r\\n\\[\\d{4}-\\d{2}-\\d{2}, \\d{2}:\\d{2}:\\d{2}, \\d+\\] abc$"));
    EXPECT_TRUE(entry.match(QString::fromLatin1(written)).hasMatch()) << written.toStdString();
}

TEST(TextLog, FormatsLikePrintfAndCutsLongMessages)
{
    QTemporaryDir dir;
    TextLog log;
    log.open(dir.path());
    log.write("Received: %d", 527);
    log.write("%s", std::string(3000, 'x').c_str());
    log.close();
    const QByteArray written = contents(log.currentPath());
    // The second "\r\n" already belongs to the next entry: an entry begins with its line break and
    // does not end with one. Stamps were not switched on, so none appears.
    EXPECT_TRUE(written.startsWith("\r\nReceived: 527\r\n"));
    // One place in the buffer goes to the terminating zero, so of 3000 characters one fewer than
    // its size remains.
    EXPECT_EQ(written.count('x'), TextLog::kMessageBufferSize - 1);
}

TEST(TextLog, EmptyMessageWritesNothing)
{
    QTemporaryDir dir;
    TextLog log;
    log.open(dir.path());
    log.write("%s", "");
    log.close();
    // The file itself must be absent, so neither open() nor an empty message may create it.
    EXPECT_FALSE(QFile::exists(log.currentPath()));
}

TEST(TextLog, WritingBeforeOpenDropsTheEntry)
{
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    // A log without a folder might write relative to the current directory, so that is moved into
    // the empty temporary folder, where a stray file or folder would show up. It is set back
    // before the folder is removed.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    TextLog log;
    log.write("early");
    log.close();
    QDir::setCurrent(before);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST(TextLog, EntryThatCrossesTheLimitStaysAndTheNextGoesToTheNextFile)
{
    QTemporaryDir dir;
    makeFile(logFolder(dir), 0, kLimit - 10);
    TextLog log;
    log.open(dir.path());
    ASSERT_EQ(log.fileNumber(), 0);

    // Starting 10 bytes below the limit, the 18 characters and their line break take the file 10
    // bytes past it. The entry is not split, and the number moves on right after this write,
    // before the next one.
    log.write("crossing the limit");
    EXPECT_EQ(log.fileNumber(), 1);
    log.write("next");
    log.close();

    const QByteArray first = contents(TextLog::fileName(logFolder(dir), 0));
    EXPECT_GT(first.size(), kLimit);
    EXPECT_TRUE(first.endsWith("\r\ncrossing the limit"));
    EXPECT_EQ(contents(TextLog::fileName(logFolder(dir), 1)), QByteArray("\r\nnext"));
}

TEST(TextLog, UnwritableFolderLosesEntriesSilently)
{
    QTemporaryDir dir;
    // A plain file where the log folder should be: neither the folder nor the log can be made.
    QFile blocker(dir.path() + QStringLiteral("/DebugInfo"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TextLog log;
    log.open(dir.path());
    log.write("lost");
    log.close();
    EXPECT_EQ(QFileInfo(blocker.fileName()).size(), 0);
}

TEST(TextLog, EntriesFromManyThreadsStayWhole)
{
    QTemporaryDir dir;
    TextLog log;
    log.open(dir.path());
    // The 1000 entries of 69 bytes each come to about 69 kB, far below the size limit, so all of
    // them are in the one file read below.
    constexpr int kThreads = 4;
    constexpr int kEntries = 250;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&log, t] {
            for (int i = 0; i < kEntries; ++i)
                log.write("thread %d entry %03d %s", t, i, "................................................");
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    log.close();

    const QList<QByteArray> lines = contents(log.currentPath()).split('\n');
    int whole = 0;
    static const QRegularExpression line(QStringLiteral("^thread \\d entry \\d{3} \\.{48}$"));
    // Two entries mixed together would fail the pattern, and a lost one would show in the count.
    // Trimming removes the "\r" left by the split, and the empty piece before the first entry is
    // skipped.
    for (const QByteArray& chunk : lines) {
        const QByteArray text = chunk.trimmed();
        if (text.isEmpty())
            continue;
        EXPECT_TRUE(line.match(QString::fromLatin1(text)).hasMatch()) << text.toStdString();
        ++whole;
    }
    EXPECT_EQ(whole, kThreads * kEntries);
}
