/*
 * Carries restore and backup jobs from the caller to one worker thread. The start methods wrap the
 * file in a Job, hand() parks it in pending_, and workerLoop() takes it and runs it with mutex_
 * released, reporting through signals. mutex_ guards pending_ and the plain flags; busy_ marks
 * that the worker is using device_, so openDevice() and closeDevice() leave the device alone while
 * it is set. A device must be open before a job is accepted.
 */
#include "vantor/storage/usb_storage_service.h"

#include "vantor/storage/usb_image_jobs.h"
#include "vantor/storage/usb_progress_sink.h"

#include <QFile>
#include <QMutexLocker>
#include <QSaveFile>

// kind decides which of the two files the worker uses; the other stays null.
struct UsbStorageService::Job {
    Request kind = Idle;
    std::unique_ptr<QFile> restoreImage;
    std::unique_ptr<QSaveFile> backupImage;
};

// Called on the worker thread, so under Qt's automatic connection type each emit reaches receivers
// living in another thread as a queued event.
class UsbStorageService::SignalSink : public UsbProgressSink {
public:
    explicit SignalSink(UsbStorageService& service) : service_(service) {}
    void setOperation(int code) override { emit service_.operationChanged(code); }
    void setCaption(const QString& caption) override { emit service_.captionChanged(caption); }
    void setMessage(const QString& message) override { emit service_.messageChanged(message); }
    void setRange(int range) override { emit service_.rangeChanged(range); }
    void setPosition(int position, bool showCounter) override { emit service_.positionChanged(position, showCounter); }
    void finish(bool success) override { emit service_.finished(success); }
    void refuse(const QString& reason) override { emit service_.refused(reason); }

private:
    UsbStorageService& service_;
};

UsbStorageService::UsbStorageService(std::unique_ptr<UsbStorageDevice> device, UsbLimits limits, QObject* parent)
    : QObject(parent), device_(std::move(device)), limits_(limits)
{
    thread_.reset(QThread::create([this] { workerLoop(); }));
    thread_->setObjectName(QStringLiteral("usb-worker"));
    thread_->start();
}

UsbStorageService::~UsbStorageService()
{
    {
        // quit_ is set under mutex_ so the worker can't miss it between testing its condition and
        // going to sleep.
        QMutexLocker lock(&mutex_);
        quit_ = true;
        cancel_ = true;
        wake_.wakeAll();
    }
    // The lock has to be released by now, because a worker finishing a job needs mutex_ to get
    // out. After the join nothing else uses device_.
    thread_->wait();
    if (device_->isOpen())
        device_->close();
}

UsbStorageDevice::OpenResult UsbStorageService::openDevice()
{
    QMutexLocker lock(&mutex_);
    if (busy_)
        return UsbStorageDevice::OpenResult::Opened;  // the open device is in use; leave it be
    const auto result = device_->open();
    deviceOpen_ = result == UsbStorageDevice::OpenResult::Opened;
    closeAfterJob_ = false;
    if (deviceOpen_)
        wake_.wakeAll();
    return result;
}

UsbStorageService::CloseResult UsbStorageService::closeDevice()
{
    QMutexLocker lock(&mutex_);
    if (!deviceOpen_)
        return CloseResult::NoneOpen;
    if (busy_) {
        // The worker is on the device; it lets go at its next step.
        cancel_ = true;
        request_ = Idle;
        closeAfterJob_ = true;
        return CloseResult::AfterCurrentJob;
    }
    deviceOpen_ = false;
    pending_.reset();
    return device_->close() ? CloseResult::Closed : CloseResult::Failed;
}

bool UsbStorageService::isDeviceOpen() const
{
    QMutexLocker lock(&mutex_);
    return deviceOpen_;
}

bool UsbStorageService::isBusy() const
{
    QMutexLocker lock(&mutex_);
    return busy_ || pending_;
}

UsbStorageService::StartResult UsbStorageService::startRestore(std::unique_ptr<QFile> image)
{
    auto job = std::make_unique<Job>();
    job->kind = Restore;
    job->restoreImage = std::move(image);
    return hand(std::move(job));
}

UsbStorageService::StartResult UsbStorageService::startBackup(std::unique_ptr<QSaveFile> image)
{
    auto job = std::make_unique<Job>();
    job->kind = Backup;
    job->backupImage = std::move(image);
    return hand(std::move(job));
}

// A refused job is destroyed on return together with its file, so the caller has to open a new one
// to try again.
UsbStorageService::StartResult UsbStorageService::hand(std::unique_ptr<Job> job)
{
    QMutexLocker lock(&mutex_);
    if (!deviceOpen_)
        return StartResult::NoDevice;
    if (busy_ || pending_)
        return StartResult::Busy;
    // The files are used on the worker from now on.
    if (job->restoreImage)
        job->restoreImage->moveToThread(thread_.get());
    if (job->backupImage)
        job->backupImage->moveToThread(thread_.get());
    // Clears a cancel left over from the previous job, which would otherwise stop this one too.
    cancel_ = false;
    request_ = job->kind;
    pending_ = std::move(job);
    wake_.wakeAll();
    return StartResult::Started;
}

// Both fields are atomic, so no lock is needed; isBusy() stays true until the worker has let go.
void UsbStorageService::cancel()
{
    cancel_ = true;
    request_ = Idle;
}

void UsbStorageService::workerLoop()
{
    SignalSink sink(*this);
    for (;;) {
        std::unique_ptr<Job> job;
        {
            QMutexLocker lock(&mutex_);
            // Tested again after each wake-up, since openDevice() also wakes the worker when no
            // job is waiting.
            while (!quit_ && !(deviceOpen_ && pending_))
                wake_.wait(&mutex_);
            if (quit_)
                return;
            // pending_ empties and busy_ rises under one lock, so isBusy() sees no gap between
            // them.
            job = std::move(pending_);
            busy_ = true;
        }
        // The choice uses job->kind, since cancel() may already have set request_ to Idle.
        if (job->kind == Restore)
            runImageRestore(*device_, job->restoreImage.get(), sink, cancel_, limits_);
        else
            runImageBackup(*device_, job->backupImage.get(), sink, cancel_, limits_);
        job.reset();  // the file is closed and released here, on the thread that used it

        bool closed = false;
        bool closeOk = false;
        {
            QMutexLocker lock(&mutex_);
            busy_ = false;
            request_ = Idle;
            // Closing in the same locked step that drops busy_ keeps another start or open from
            // slipping in between.
            if (closeAfterJob_) {
                closeAfterJob_ = false;
                deviceOpen_ = false;
                closeOk = device_->close();
                closed = true;
            }
        }
        // Emitted without mutex_: a directly connected slot that calls isBusy() would otherwise
        // deadlock on the non-recursive mutex.
        emit idle();
        if (closed)
            emit deviceClosed(closeOk);
    }
}
