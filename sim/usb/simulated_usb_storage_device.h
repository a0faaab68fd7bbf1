#pragma once
#include "vantor/storage/usb_storage_device.h"

#include <memory>

class SimulatedUsbStorage;

// The simulated controller's USB port, for tests and for running without the hardware.
class SimulatedUsbStorageDevice : public UsbStorageDevice {
public:
    // A null `storage` behaves like a machine with no such device plugged in.
    explicit SimulatedUsbStorageDevice(std::shared_ptr<SimulatedUsbStorage> storage);

    OpenResult open() override;
    bool close() override;
    bool isOpen() const override { return open_; }
    int bulkWrite(int endpoint, const char* bytes, int size, int timeoutMs) override;
    int bulkRead(int endpoint, char* buffer, int size, int timeoutMs) override;

    // Faults of the open step.
    void setConfigurationFails(bool fails) { configurationFails_ = fails; }
    void setInterfaceFails(bool fails) { interfaceFails_ = fails; }
    int closeCount() const { return closeCount_; }

private:
    std::shared_ptr<SimulatedUsbStorage> storage_;
    bool open_ = false;
    bool configurationFails_ = false;
    bool interfaceFails_ = false;
    int closeCount_ = 0;
};
