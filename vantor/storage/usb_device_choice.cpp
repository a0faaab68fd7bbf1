#include "vantor/storage/usb_device_choice.h"

#include "sim/usb/simulated_usb_storage.h"
#include "vantor/storage/libusb_storage_device.h"
#include "vantor/storage/simulated_usb_storage_device.h"

#include <QString>

std::unique_ptr<UsbStorageDevice> makeUsbStorageDevice()
{
    constexpr qint64 kMaxSimulatedBytes = 64LL * 1024 * 1024;
    bool ok = false;
    const qint64 bytes = qEnvironmentVariable("VANTOR_SIMULATED_USB_BYTES").toLongLong(&ok);
    if (ok && bytes > 0 && bytes <= kMaxSimulatedBytes)
        return std::make_unique<SimulatedUsbStorageDevice>(std::make_shared<SimulatedUsbStorage>(int(bytes)));
    return std::make_unique<LibusbStorageDevice>();
}
