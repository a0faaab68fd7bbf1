#pragma once
#include "vantor/storage/usb_block.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <atomic>
#include <functional>

class UsbStorageDevice;

// How long one exchange may try before it gives up. A step ends when either limit is reached.
struct UsbStepLimits {
    int maxReads = 40;       // about 20 s with the device's 500 ms read time-out
    qint64 maxMs = 20000;
};

struct UsbLimits {
    UsbStepLimits step;
    UsbStepLimits erase{1000000, 180000};  // erasing the whole flash takes a while
    int writeTimeoutMs = 1000;
    int readTimeoutMs = 500;
};

// One request, one answer over the bulk pipes, with the resend rules of the block protocol.
// Resends happen only when a read brings nothing; an answer that does not match is skipped,
// so stale answers never multiply.
class UsbBlockSession {
public:
    enum class Outcome { Done, Cancelled, TimedOut, WriteFailed };

    UsbBlockSession(UsbStorageDevice& device, const std::atomic<bool>& cancel, UsbLimits limits);

    // Enter, get size, exit: `value` receives the answer's value field.
    Outcome exchange(usb_block::Operation operation, quint32* value = nullptr);
    // Sends the erase command and waits for its answer; `onWaiting` is called after each read
    // that was not the answer, with the number of such reads so far.
    Outcome erase(const std::function<void(int reads)>& onWaiting);
    Outcome writeBlock(quint32 address, const QByteArray& data);
    // Fills `block` with the 2048 bytes at `address`. After a resend the pipe is brought back
    // in step, so a late copy can never pass as the next block.
    Outcome readBlock(quint32 address, QByteArray& block);

private:
    bool send(const QByteArray& bytes);
    // One read of up to `size` bytes; empty on time-out or error.
    QByteArray receive(int size);
    bool cancelled() const { return cancel_.load(); }
    Outcome waitFor(const QByteArray& request, usb_block::Operation operation,
                    std::optional<quint32> value, quint32* answerValue);

    UsbStorageDevice& device_;
    const std::atomic<bool>& cancel_;
    UsbLimits limits_;
};

// Tracks one step against its limits.
class UsbStepClock {
public:
    explicit UsbStepClock(UsbStepLimits limits) : limits_(limits) { timer_.start(); }
    // Counts a read; true while the step may go on.
    bool nextRead() { return ++reads_ <= limits_.maxReads && timer_.elapsed() <= limits_.maxMs; }
    int reads() const { return reads_; }

private:
    UsbStepLimits limits_;
    QElapsedTimer timer_;
    int reads_ = 0;
};
