/*
 * Finds the controller among the USB devices by its vendor and product numbers, opens and claims
 * it, and passes bulk transfers on to libusb. The stored handle is the only state, and it is set
 * once every step of open() has succeeded. Transfers and close() test it first, so open() has to
 * come before them.
 */
#include "vantor/storage/libusb_storage_device.h"

#include <usb.h>

namespace {
constexpr int kConfiguration = 1;
constexpr int kInterface = 1;

usb_dev_handle* asHandle(void* handle)
{
    return static_cast<usb_dev_handle*>(handle);
}
}  // namespace

LibusbStorageDevice::~LibusbStorageDevice()
{
    close();
}

UsbStorageDevice::OpenResult LibusbStorageDevice::open()
{
    // A second open() gives up the old handle first; overwriting it would leave the interface
    // claimed.
    if (handle_)
        close();

    // The order is fixed: buses are scanned before the devices on them. Scanning on every open
    // finds a controller plugged in later.
    usb_init();
    usb_find_busses();
    usb_find_devices();
    struct usb_device* found = nullptr;
    // The break below leaves only the inner loop, so this one tests found as well.
    for (struct usb_bus* bus = usb_get_busses(); bus && !found; bus = bus->next) {
        for (struct usb_device* device = bus->devices; device; device = device->next) {
            if (device->descriptor.idVendor == kVendorId && device->descriptor.idProduct == kProductId) {
                found = device;
                break;
            }
        }
    }
    usb_dev_handle* handle = found ? usb_open(found) : nullptr;
    if (!handle)
        return OpenResult::NotFound;
    if (usb_set_configuration(handle, kConfiguration) < 0) {
        // handle_ is not set yet, so close() could not free this handle.
        usb_close(handle);
        return OpenResult::ConfigurationFailed;
    }
    if (usb_claim_interface(handle, kInterface) < 0) {
        usb_close(handle);
        return OpenResult::InterfaceFailed;
    }
    handle_ = handle;
    return OpenResult::Opened;
}

bool LibusbStorageDevice::close()
{
    if (!handle_)
        return false;
    usb_dev_handle* handle = asHandle(handle_);
    // Cleared first, so the object counts as closed even when usb_close() reports an error.
    handle_ = nullptr;
    usb_release_interface(handle, kInterface);
    return usb_close(handle) >= 0;
}

int LibusbStorageDevice::bulkWrite(int endpoint, const char* bytes, int size, int timeoutMs)
{
    if (!handle_)
        return -1;
    // libusb 0.1 takes a non-const buffer but does not change it.
    return usb_bulk_write(asHandle(handle_), endpoint, const_cast<char*>(bytes), size, timeoutMs);
}

int LibusbStorageDevice::bulkRead(int endpoint, char* buffer, int size, int timeoutMs)
{
    if (!handle_)
        return -1;
    return usb_bulk_read(asHandle(handle_), endpoint, buffer, size, timeoutMs);
}
