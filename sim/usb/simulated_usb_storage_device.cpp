/*
 * Passes bulk transfers to the shared simulated storage while the port is open and returns -19
 * while it is closed, after an open() that can refuse for missing storage or a configured fault.
 */
#include "sim/usb/simulated_usb_storage_device.h"

#include "sim/usb/simulated_usb_storage.h"

SimulatedUsbStorageDevice::SimulatedUsbStorageDevice(std::shared_ptr<SimulatedUsbStorage> storage)
    : storage_(std::move(storage))
{
}

UsbStorageDevice::OpenResult SimulatedUsbStorageDevice::open()
{
    // A reopen closes first and so adds one to closeCount_, even if the new open then fails.
    if (open_)
        close();
    if (!storage_)
        return OpenResult::NotFound;
    if (configurationFails_)
        return OpenResult::ConfigurationFailed;
    if (interfaceFails_)
        return OpenResult::InterfaceFailed;
    open_ = true;
    return OpenResult::Opened;
}

bool SimulatedUsbStorageDevice::close()
{
    if (!open_)
        return false;
    open_ = false;
    ++closeCount_;
    return true;
}

int SimulatedUsbStorageDevice::bulkWrite(int endpoint, const char* bytes, int size, int /*timeoutMs*/)
{
    return open_ ? storage_->hostWrite(endpoint, bytes, size) : -19;  // -ENODEV
}

int SimulatedUsbStorageDevice::bulkRead(int endpoint, char* buffer, int size, int /*timeoutMs*/)
{
    return open_ ? storage_->hostRead(endpoint, buffer, size) : -19;
}
