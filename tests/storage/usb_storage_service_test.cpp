/*
 * Exercises the service that owns a USB device and runs backup and restore jobs on its own worker
 * thread. A test opens the device, passes an opened file to startBackup() or startRestore(), and
 * pumps the event loop until the worker's queued signals arrive. With no device open, a start is
 * turned down with NoDevice. The last test covers the environment variable that selects a
 * simulated device in place of the real one.
 */
#include "sim/usb/simulated_usb_storage.h"
#include "vantor/storage/libusb_storage_device.h"
#include "sim/usb/simulated_usb_storage_device.h"
#include "vantor/storage/usb_image_jobs.h"
#include "vantor/storage/usb_storage_service.h"
#include "vantor/storage/usb_storage_texts.h"

#include <QFile>
#include <QSaveFile>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 30000;  // generous: a loaded two-core machine

// Runs the event loop until `done` holds or the generous limit passes.
template <typename Condition>
bool waitUntil(Condition done)
{
    // Bounds the wait, so a job that does not end makes the test fail instead of hang.
    QDeadlineTimer deadline(kWaitMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Asks once more, so a change made by the last round of events counts even when the deadline
    // has passed.
    return done();
}

using OpenResult = UsbStorageDevice::OpenResult;

// Keeps a way into the device after the service has taken it over, so tests can plant faults and
// count closes. A null storage stands for no device plugged in.
struct Rig {
    explicit Rig(std::shared_ptr<SimulatedUsbStorage> storage = std::make_shared<SimulatedUsbStorage>(8192))
        : storage(storage)
    {
        auto owned = std::make_unique<SimulatedUsbStorageDevice>(storage);
        // Taken before ownership moves to the service below; the pointer is valid only as long as
        // the service keeps the device.
        device = owned.get();
        UsbLimits limits;
        limits.step = {12, 5000};
        service = std::make_unique<UsbStorageService>(std::move(owned), limits);
    }
    std::shared_ptr<SimulatedUsbStorage> storage;
    SimulatedUsbStorageDevice* device;
    std::unique_ptr<UsbStorageService> service;
};

// A message that leaves the installer a next step: the device, the cable, and the access rule.
void expectAccessHelp(const QString& message, const QString& firstLine)
{
    EXPECT_TRUE(message.startsWith(firstLine)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("厂商ID 6666，产品ID 7777"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("USB线"))) << message.toStdString();
    EXPECT_TRUE(message.contains(
        QStringLiteral("SUBSYSTEM==\"usb\", ATTR{idVendor}==\"6666\", ATTR{idProduct}==\"7777\", TAG+=\"uaccess\"")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("udevadm control --reload-rules"))) << message.toStdString();
}

TEST(UsbStorageService, NoDevicePluggedInSaysSo)
{
    // Passing nullptr replaces the default 8192-byte storage, so open() finds nothing.
    Rig rig(nullptr);
    const OpenResult result = rig.service->openDevice();
    EXPECT_EQ(result, OpenResult::NotFound);
    expectAccessHelp(usb_texts::openMessage(result), QStringLiteral("没有找到指定设备!\n"));
    EXPECT_FALSE(rig.service->isDeviceOpen());
}

TEST(UsbStorageService, FailedOpenStepsHaveTheirOwnMessages)
{
    Rig configuration;
    configuration.device->setConfigurationFails(true);
    // A configuration failure carries the full access help after its first line. The claim failure
    // below is compared whole, because it is that one line alone.
    expectAccessHelp(usb_texts::openMessage(configuration.service->openDevice()), QStringLiteral("设置配置1失败!\n"));
    Rig claim;
    claim.device->setInterfaceFails(true);
    EXPECT_EQ(usb_texts::openMessage(claim.service->openDevice()), QStringLiteral("请求端口1失败!\n"));
    EXPECT_FALSE(claim.service->isDeviceOpen());
}

TEST(UsbStorageService, LibusbFindsNoControllerOnThisMachine)
{
    // Uses the real libusb device, so the test holds only on a machine with no matching controller
    // plugged in.
    UsbStorageService service(std::make_unique<LibusbStorageDevice>());
    const OpenResult result = service.openDevice();
    EXPECT_EQ(result, OpenResult::NotFound);
    EXPECT_EQ(service.closeDevice(), UsbStorageService::CloseResult::NoneOpen);
}

TEST(UsbStorageService, OperationsNeedAnOpenDevice)
{
    Rig rig;
    QTemporaryDir dir;
    // Neither file is opened, yet the expected answer is NoDevice rather than a complaint about
    // the file.
    auto image = std::make_unique<QFile>(dir.filePath("a.bin"));
    EXPECT_EQ(rig.service->startRestore(std::move(image)), UsbStorageService::StartResult::NoDevice);
    EXPECT_EQ(rig.service->startBackup(std::make_unique<QSaveFile>(dir.filePath("b.bin"))),
              UsbStorageService::StartResult::NoDevice);
    EXPECT_EQ(rig.service->request(), UsbStorageService::Idle);
    // Command 4 is Enter, so a count of zero shows that no job began talking to the device.
    EXPECT_EQ(rig.storage->commandCount(4), 0);
}

TEST(UsbStorageService, OpeningAgainClosesTheFirstDeviceAndClosingReports)
{
    Rig rig;
    EXPECT_EQ(rig.service->openDevice(), OpenResult::Opened);
    EXPECT_EQ(rig.service->openDevice(), OpenResult::Opened);
    // The second open closes the device once before opening it again; the explicit close then
    // brings the count to 2.
    EXPECT_EQ(rig.device->closeCount(), 1);
    EXPECT_EQ(rig.service->closeDevice(), UsbStorageService::CloseResult::Closed);
    EXPECT_EQ(rig.device->closeCount(), 2);
    // With nothing open any more, closing is reported as NoneOpen and does not count as an error.
    EXPECT_EQ(rig.service->closeDevice(), UsbStorageService::CloseResult::NoneOpen);
}

TEST(UsbStorageService, BackupRunsOnTheWorkerAndReportsThroughSignals)
{
    Rig rig(std::make_shared<SimulatedUsbStorage>(5000));
    QTemporaryDir dir;
    ASSERT_EQ(rig.service->openDevice(), OpenResult::Opened);
    auto file = std::make_unique<QSaveFile>(dir.filePath("backup.bin"));
    ASSERT_TRUE(file->open(QIODevice::WriteOnly));

    // Signals come from the worker; a receiver on this thread gets them queued, in order.
    QObject receiver;
    // The lambdas below run on this thread while waitUntil() pumps events, so these plain
    // variables need no lock.
    std::vector<bool> results;
    QStringList messages;
    bool idle = false;
    QObject::connect(rig.service.get(), &UsbStorageService::finished, &receiver, [&](bool ok) { results.push_back(ok); });
    QObject::connect(rig.service.get(), &UsbStorageService::messageChanged, &receiver, [&](const QString& m) { messages << m; });
    QObject::connect(rig.service.get(), &UsbStorageService::idle, &receiver, [&] { idle = true; });
    ASSERT_EQ(rig.service->startBackup(std::move(file)), UsbStorageService::StartResult::Started);
    // Waits for idle rather than finished, because request() is checked below and must be back at
    // Idle by then. The result and the last message are expected to have arrived before it.
    ASSERT_TRUE(waitUntil([&] { return idle; }));

    ASSERT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(messages.last(), usb_texts::kBackupDone);
    EXPECT_EQ(rig.service->request(), UsbStorageService::Idle);
    QFile copy(dir.filePath("backup.bin"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), rig.storage->image());
}

TEST(UsbStorageService, RestoreSwitchesFromEraseToRestoreOperation)
{
    Rig rig;
    QTemporaryDir dir;
    {
        // The inner scope closes this file, which flushes its bytes before the same path is opened
        // for reading.
        QFile write(dir.filePath("image.bin"));
        ASSERT_TRUE(write.open(QIODevice::WriteOnly));
        write.write(QByteArray(5000, '\x42'));
    }
    ASSERT_EQ(rig.service->openDevice(), OpenResult::Opened);
    auto image = std::make_unique<QFile>(dir.filePath("image.bin"));
    ASSERT_TRUE(image->open(QIODevice::ReadOnly));
    QObject receiver;
    std::vector<bool> results;
    std::vector<int> operations;
    QObject::connect(rig.service.get(), &UsbStorageService::finished, &receiver, [&](bool ok) { results.push_back(ok); });
    QObject::connect(rig.service.get(), &UsbStorageService::operationChanged, &receiver, [&](int code) { operations.push_back(code); });
    ASSERT_EQ(rig.service->startRestore(std::move(image)), UsbStorageService::StartResult::Started);
    // The result alone is enough here, since this test does not look at request() afterwards.
    ASSERT_TRUE(waitUntil([&] { return !results.empty(); }));

    EXPECT_EQ(results, std::vector<bool>{true});
    // The job erases first, but only the switch to the restore is signalled, so one entry is
    // expected.
    EXPECT_EQ(operations, std::vector<int>{usb_operation::kRestore});
    // The device holds 8192 bytes, so only the part covered by the 5000-byte image is compared.
    EXPECT_EQ(rig.storage->image().left(5000), QByteArray(5000, '\x42'));
}

TEST(UsbStorageService, WorkerDoesNothingWhileNoDeviceIsOpen)
{
    Rig rig;
    ASSERT_EQ(rig.service->openDevice(), OpenResult::Opened);
    ASSERT_EQ(rig.service->closeDevice(), UsbStorageService::CloseResult::Closed);
    QTemporaryDir dir;
    auto file = std::make_unique<QSaveFile>(dir.filePath("x.bin"));
    // The file is open and ready, which leaves the closed device as the reason for NoDevice.
    ASSERT_TRUE(file->open(QIODevice::WriteOnly));
    EXPECT_EQ(rig.service->startBackup(std::move(file)), UsbStorageService::StartResult::NoDevice);
    EXPECT_FALSE(rig.service->isBusy());
    EXPECT_EQ(rig.storage->commandCount(4), 0);
}

}  // namespace

#include "vantor/storage/usb_device_choice.h"

namespace {

TEST(UsbDeviceChoice, SimulatedFlashOnRequestOtherwiseTheRealDevice)
{
    // The variable belongs to the whole process, so it is removed again before the test ends.
    qputenv("VANTOR_SIMULATED_USB_BYTES", "5000");
    auto simulated = makeUsbStorageDevice();
    EXPECT_EQ(simulated->open(), OpenResult::Opened);
    qputenv("VANTOR_SIMULATED_USB_BYTES", "not a size");
    // Text that is not a number gives the same outcome as no variable at all. NotFound assumes
    // that no real device is attached.
    EXPECT_EQ(makeUsbStorageDevice()->open(), OpenResult::NotFound);
    qunsetenv("VANTOR_SIMULATED_USB_BYTES");
    EXPECT_EQ(makeUsbStorageDevice()->open(), OpenResult::NotFound);
}

}  // namespace
