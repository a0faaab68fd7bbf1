#pragma once
#include "vantor/storage/usb_storage_device.h"

// The real controller through libusb 0.1: vendor 0x6666, product 0x7777.
class LibusbStorageDevice : public UsbStorageDevice {
public:
    static constexpr int kVendorId = 0x6666;
    static constexpr int kProductId = 0x7777;

    ~LibusbStorageDevice() override;
    OpenResult open() override;
    bool close() override;
    bool isOpen() const override { return handle_ != nullptr; }
    int bulkWrite(int endpoint, const char* bytes, int size, int timeoutMs) override;
    int bulkRead(int endpoint, char* buffer, int size, int timeoutMs) override;

private:
    void* handle_ = nullptr;  // usb_dev_handle*, kept out of the header
};
