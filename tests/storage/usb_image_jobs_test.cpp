/*
 * Runs the backup and restore jobs directly on the test's thread against a simulated flash, then
 * checks the file, the flash contents and the recorded progress. A test makes the device, may
 * plant a fault or set sink.onPosition to act in the middle of a job, and then calls restore() or
 * backup(). Test and device share one storage object, so a fault set from the callback reaches the
 * running job. A result in the sink means the job ended in success or failure; refusals and
 * cancelled backups leave it empty.
 */
#include "recording_usb_sink.h"
#include "sim/usb/simulated_usb_storage.h"
#include "sim/usb/simulated_usb_storage_device.h"
#include "vantor/storage/usb_image_jobs.h"
#include "vantor/storage/usb_storage_texts.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// These equal the operation byte of the USB commands, and the storage counts commands and plants
// faults by them.
constexpr int kErase = 0, kWrite = 1, kRead = 2, kSize = 3, kEnter = 4, kExit = 5;

QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, '\0');
    // Since i * 13 alone repeats every 256 bytes, all 2048-byte blocks would look alike and a
    // swapped block would go unnoticed. The i / 256 term shifts each run: with seed 1, byte 0 is
    // 1, byte 256 is 2 and byte 2048 is 9.
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 13 + seed + i / 256) & 0xFF);
    return bytes;
}

UsbLimits fastLimits()
{
    UsbLimits limits;
    limits.step = {12, 5000};
    limits.erase = {50, 5000};
    return limits;
}

// Shared fixture for the job tests. makeDevice() has to run before restore() or backup(), because
// storage and device start out null and both helpers dereference the device.
class UsbImageJobs : public ::testing::Test {
protected:
    void makeDevice(int bytes)
    {
        storage = std::make_shared<SimulatedUsbStorage>(bytes);
        device = std::make_unique<SimulatedUsbStorageDevice>(storage);
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_EQ(device->open(), UsbStorageDevice::OpenResult::Opened);
    }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QString writeFile(const char* name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    void restore(const QString& file)
    {
        QFile image(file);
        ASSERT_TRUE(image.open(QIODevice::ReadOnly));
        runImageRestore(*device, &image, sink, cancel, fastLimits());
        // The job must close the file it was given, and this is checked after refusals and
        // failures as well as after success.
        EXPECT_FALSE(image.isOpen());
    }
    void backup(const QString& file)
    {
        // QSaveFile writes to a temporary file and replaces the target only on commit(). That is
        // how a cancelled or failed backup can leave an older file as it was, or no file at all.
        QSaveFile image(file);
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        runImageBackup(*device, &image, sink, cancel, fastLimits());
        EXPECT_FALSE(image.isOpen());
    }
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    std::shared_ptr<SimulatedUsbStorage> storage;
    std::unique_ptr<SimulatedUsbStorageDevice> device;
    RecordingUsbSink sink;
    std::atomic<bool> cancel{false};
};

TEST_F(UsbImageJobs, FiveThousandByteImageIsWrittenAsThreeBlocksWithAShortLastOne)
{
    makeDevice(8192);
    const QByteArray image = pattern(5000, 1);
    restore(writeFile("image.bin", image));

    const auto writes = storage->blockWrites();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].address, 0u);
    EXPECT_EQ(writes[0].length, 2048);
    EXPECT_EQ(writes[1].address, 2048u);
    EXPECT_EQ(writes[1].length, 2048);
    EXPECT_EQ(writes[2].address, 4096u);
    EXPECT_EQ(writes[2].length, 904);
    EXPECT_EQ(storage->image().left(5000), image);
    EXPECT_EQ(storage->image().mid(5000), QByteArray(8192 - 5000, '\xFF'));  // erased first
    EXPECT_EQ(storage->commandCount(kErase), 1);

    ASSERT_TRUE(sink.result.has_value());
    EXPECT_TRUE(*sink.result);
    // The sink is told of an operation when the job moves on from the erase to the restore, so the
    // erase itself adds no entry here.
    EXPECT_EQ(sink.operations, std::vector<int>{usb_operation::kRestore});
    EXPECT_TRUE(sink.messages.contains(usb_texts::kEraseDone));
    EXPECT_EQ(sink.messages.back(), usb_texts::kRestoreDone);
    // The range counts blocks, not bytes: 5000 is 2048 + 2048 + 904, hence 3, and the last
    // position equals it.
    EXPECT_EQ(sink.ranges.back(), 3);
    EXPECT_EQ(sink.positions.back(), std::make_pair(3, true));
}

class UsbBackupSizes : public UsbImageJobs, public ::testing::WithParamInterface<int> {};

TEST_P(UsbBackupSizes, FileIsAnExactCopyOfTheDevice)
{
    makeDevice(GetParam());
    const QByteArray original = pattern(GetParam(), 7);
    storage->setImage(original);
    backup(path("copy.bin"));

    EXPECT_EQ(contents(path("copy.bin")), original);
    ASSERT_TRUE(sink.result.has_value());
    EXPECT_TRUE(*sink.result);
    EXPECT_EQ(sink.messages.back(), usb_texts::kBackupDone);
    // Rounds up to whole blocks: 8192 bytes give 4, 5000 give 3, and both 2048 and 1 give 1.
    EXPECT_EQ(sink.ranges.back(), (GetParam() + 2047) / 2048);
    EXPECT_EQ(storage->commandCount(kExit), 1);
}

INSTANTIATE_TEST_SUITE_P(DeviceSizes, UsbBackupSizes, ::testing::Values(8192, 5000, 2048, 1));

TEST_F(UsbImageJobs, BackupThenRestoreRoundTripsAnOddSizedDevice)
{
    makeDevice(5000);
    const QByteArray original = storage->image();
    backup(path("round.bin"));
    // Overwrites the flash between the two jobs, so the bytes compared at the end come from the
    // backup file.
    storage->setImage(QByteArray(5000, '\0'));
    // A fresh sink keeps the backup's messages and result out of the restore's record.
    sink = RecordingUsbSink();
    restore(path("round.bin"));
    EXPECT_EQ(storage->image(), original);
}

// One fault on the answer to one operation. The name becomes the suffix of the generated test, so
// it must be unique within its suite and hold only letters, digits or underscores.
struct FaultCase {
    const char* name;
    int operation;
    bool late;  // the answer comes after a resend instead of never
};

class UsbBackupFaults : public UsbImageJobs, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(UsbBackupFaults, LostOrLateAnswerLeavesTheImageInPlace)
{
    // 8292 bytes make five blocks, the last with 100 bytes, so a fault after the first block
    // leaves several still to read.
    makeDevice(4 * 2048 + 100);
    const QByteArray original = storage->image();
    // Let the first block through so the fault hits in the middle of the image.
    if (GetParam().operation == kRead) {
        // The hook runs inside the job's own call to setPosition(), so the fault is in place
        // before the job goes on. Reads lose two answers in a row, where the other operations lose
        // one.
        sink.onPosition = [&](int position) {
            if (position == 1) {
                if (GetParam().late)
                    storage->delayNextAnswer(kRead);
                else
                    storage->dropAnswers(kRead, 2);
            }
        };
    } else if (GetParam().late) {
        storage->delayNextAnswer(GetParam().operation);
    } else {
        storage->dropAnswers(GetParam().operation, 1);
    }
    backup(path("faulty.bin"));

    ASSERT_TRUE(sink.result.has_value());
    EXPECT_TRUE(*sink.result);
    // A late answer can arrive next to the answer to the resend. If the job took it for the
    // following block, the copy would differ here.
    EXPECT_EQ(contents(path("faulty.bin")), original);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UsbBackupFaults,
    ::testing::Values(FaultCase{"droppedBlock", kRead, false}, FaultCase{"lateBlock", kRead, true},
                      FaultCase{"droppedEnter", kEnter, false}, FaultCase{"lateEnter", kEnter, true},
                      FaultCase{"droppedSize", kSize, false}, FaultCase{"lateSize", kSize, true},
                      FaultCase{"droppedExit", kExit, false}),
    [](const auto& info) { return std::string(info.param.name); });

class UsbRestoreFaults : public UsbImageJobs, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(UsbRestoreFaults, LostOrLateAnswerStillWritesEveryBlockOnce)
{
    makeDevice(8192);
    const QByteArray image = pattern(6000, 3);
    // Planted before the job starts, so it hits the first answer to that operation.
    if (GetParam().late)
        storage->delayNextAnswer(GetParam().operation);
    else
        storage->dropAnswers(GetParam().operation, 1);
    restore(writeFile("image.bin", image));

    ASSERT_TRUE(sink.result.has_value());
    EXPECT_TRUE(*sink.result);
    EXPECT_EQ(storage->image().left(6000), image);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UsbRestoreFaults,
    ::testing::Values(FaultCase{"droppedWrite", kWrite, false}, FaultCase{"lateWrite", kWrite, true},
                      FaultCase{"lateErase", kErase, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UsbImageJobs, CancelMidBackupLeavesNoFileAndNoResult)
{
    makeDevice(4 * 2048);
    // Sets the flag from within the job, once two blocks are done.
    sink.onPosition = [&](int position) {
        if (position == 2)
            cancel = true;
    };
    backup(path("cancelled.bin"));

    EXPECT_FALSE(QFile::exists(path("cancelled.bin")));
    EXPECT_FALSE(sink.result.has_value());
    // After the flag is set at position 2, at most one more block may be requested.
    EXPECT_LE(storage->commandCount(kRead), 3);
}

TEST_F(UsbImageJobs, CancelledBackupKeepsTheOldFileUntouched)
{
    makeDevice(4 * 2048);
    const QString file = writeFile("old.bin", "previous image");
    sink.onPosition = [&](int position) {
        if (position == 1)
            cancel = true;
    };
    backup(file);
    EXPECT_EQ(contents(file), QByteArray("previous image"));
}

TEST_F(UsbImageJobs, SilentDeviceEndsBackupWithFailureAndNoFile)
{
    makeDevice(4096);
    storage->setSilent(true);
    backup(path("silent.bin"));
    ASSERT_TRUE(sink.result.has_value());
    EXPECT_FALSE(*sink.result);
    EXPECT_FALSE(QFile::exists(path("silent.bin")));
}

TEST_F(UsbImageJobs, DeviceFallingSilentMidRestoreReportsFailure)
{
    makeDevice(8192);
    // Position 1 can also be reported while the erase moves the bar. The check on operations holds
    // the fault back until the restore phase has begun, so the device falls silent between block
    // writes.
    sink.onPosition = [&](int position) {
        if (position == 1 && sink.operations.size() == 1)
            storage->setSilent(true);
    };
    restore(writeFile("image.bin", pattern(8192, 2)));
    ASSERT_TRUE(sink.result.has_value());
    EXPECT_FALSE(*sink.result);
    EXPECT_EQ(sink.messages.back(), usb_texts::kRestoreFailed);
}

struct RefusalCase {
    const char* name;
    int imageBytes;
    QString reason;
};

class UsbRestoreRefusals : public UsbImageJobs, public ::testing::WithParamInterface<RefusalCase> {};

// A refusal has to come before the erase. The reason goes to refuse(), finish() is not called, and
// the flash keeps its old bytes.
TEST_P(UsbRestoreRefusals, ControllerIsLeftUntouched)
{
    makeDevice(4096);
    const QByteArray before = storage->image();
    restore(writeFile("image.bin", pattern(GetParam().imageBytes, 5)));

    EXPECT_EQ(sink.refusals, QStringList{GetParam().reason});
    EXPECT_FALSE(sink.result.has_value());
    EXPECT_EQ(storage->commandCount(kErase), 0);
    EXPECT_TRUE(storage->blockWrites().empty());
    EXPECT_EQ(storage->image(), before);
}

// The edges of the accepted range on a 4096-byte device: nothing to write, and one byte more than
// fits.
INSTANTIATE_TEST_SUITE_P(Images, UsbRestoreRefusals,
                         ::testing::Values(RefusalCase{"empty", 0, usb_texts::kImageEmpty},
                                           RefusalCase{"oneByteTooLarge", 4097, usb_texts::kImageTooLarge}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UsbImageJobs, RestoreWithoutAnOpenFileAsksForOne)
{
    makeDevice(4096);
    QFile closed(path("never-opened.bin"));
    // Called directly because the restore() helper insists on an open file. The job must refuse
    // before it sends Enter.
    runImageRestore(*device, &closed, sink, cancel, fastLimits());
    EXPECT_EQ(sink.refusals, QStringList{usb_texts::kOpenDataFileFirst});
    EXPECT_EQ(storage->commandCount(kEnter), 0);
}

TEST_F(UsbImageJobs, FailedEraseCommandIsReportedAsFailure)
{
    makeDevice(4096);
    const QString file = writeFile("image.bin", pattern(100, 1));
    // Probing works; the device stops taking commands just before the erase.
    sink.onPosition = [&](int) { storage->setWritesFail(true); };
    // The erase reports position 0 first, which is enough to trigger the hook.
    restore(file);
    ASSERT_TRUE(sink.result.has_value());
    EXPECT_FALSE(*sink.result);
    EXPECT_TRUE(sink.operations.empty());  // still the erase operation
}

TEST_F(UsbImageJobs, SlowEraseMovesTheBarWithoutCounter)
{
    makeDevice(4096);
    storage->setEraseReads(4);
    restore(writeFile("image.bin", pattern(100, 1)));
    ASSERT_TRUE(sink.result.has_value());
    EXPECT_TRUE(*sink.result);
    // The first six reports belong to the erase: 0 to 4 while it runs, then a jump to 100. The
    // restore's own positions follow them.
    const std::vector<std::pair<int, bool>> erasing(sink.positions.begin(), sink.positions.begin() + 6);
    const std::vector<std::pair<int, bool>> expected{{0, false}, {1, false}, {2, false}, {3, false}, {4, false}, {100, false}};
    EXPECT_EQ(erasing, expected);
    EXPECT_EQ(sink.messages.at(0), usb_texts::kErasing);
}

}  // namespace
