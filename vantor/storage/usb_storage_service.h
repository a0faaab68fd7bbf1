#pragma once
#include "vantor/storage/usb_block_session.h"
#include "vantor/storage/usb_storage_device.h"

#include <QMutex>
#include <QObject>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <memory>

class QFile;
class QSaveFile;

// The controller's storage image over USB: opens and closes the device and runs restore and
// backup on a worker thread that sleeps while no device is open. Progress arrives through the
// signals below, queued to the thread that owns the service.
class UsbStorageService : public QObject {
    Q_OBJECT
public:
    enum Request { Restore = 0, Backup = 1, Idle = 2 };
    enum class CloseResult { Closed, Failed, NoneOpen, AfterCurrentJob };
    enum class StartResult { Started, NoDevice, Busy };

    explicit UsbStorageService(std::unique_ptr<UsbStorageDevice> device, UsbLimits limits = {},
                               QObject* parent = nullptr);
    ~UsbStorageService() override;

    UsbStorageDevice::OpenResult openDevice();
    // While a job runs the device closes when the job has stopped; deviceClosed() tells.
    CloseResult closeDevice();
    bool isDeviceOpen() const;
    bool isBusy() const;
    Request request() const { return static_cast<Request>(request_.load()); }

    // The worker takes over the open file. Without an open device nothing is started.
    StartResult startRestore(std::unique_ptr<QFile> image);
    StartResult startBackup(std::unique_ptr<QSaveFile> image);
    // The user broke the operation off: the worker stops at its next step.
    void cancel();

signals:
    void operationChanged(int code);
    void captionChanged(const QString& caption);
    void messageChanged(const QString& message);
    void rangeChanged(int range);
    void positionChanged(int position, bool showCounter);
    void finished(bool success);
    void refused(const QString& reason);
    void idle();
    void deviceClosed(bool success);

private:
    class Worker;
    class SignalSink;
    struct Job;

    StartResult hand(std::unique_ptr<Job> job);
    void workerLoop();

    std::unique_ptr<UsbStorageDevice> device_;
    UsbLimits limits_;
    mutable QMutex mutex_;
    QWaitCondition wake_;
    std::unique_ptr<Job> pending_;
    bool deviceOpen_ = false;
    bool busy_ = false;
    bool closeAfterJob_ = false;
    bool quit_ = false;
    std::atomic<int> request_{Idle};
    std::atomic<bool> cancel_{false};
    std::unique_ptr<QThread> thread_;
};
