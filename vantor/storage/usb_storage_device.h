#pragma once

// The controller's USB storage port as the image service sees it. Opening finds the device,
// selects configuration 1 and claims interface 1; reads and writes are bulk transfers.
// Implementations are used from one thread at a time (the service serialises them).
class UsbStorageDevice {
public:
    enum class OpenResult { Opened, NotFound, ConfigurationFailed, InterfaceFailed };

    virtual ~UsbStorageDevice() = default;

    // Closes a device that is already open first.
    virtual OpenResult open() = 0;
    // Releases the interface and closes; false when the close failed (the handle is gone anyway).
    virtual bool close() = 0;
    virtual bool isOpen() const = 0;

    // Bytes moved, or a negative error (time-out included).
    virtual int bulkWrite(int endpoint, const char* bytes, int size, int timeoutMs) = 0;
    virtual int bulkRead(int endpoint, char* buffer, int size, int timeoutMs) = 0;
};
