// Linked into the vantor program: when VANTOR_SIMULATED_USB_BYTES holds a size in bytes (1 to
// 64 MiB), the backup page's storage commands work on a simulated controller flash of that size.
#include "sim/usb/simulated_usb_storage.h"
#include "sim/usb/simulated_usb_storage_device.h"
#include "vantor/storage/usb_device_choice.h"

#include <QString>

namespace {

std::unique_ptr<UsbStorageDevice> simulatedFlashWhenAsked()
{
    constexpr qint64 kMaxSimulatedBytes = 64LL * 1024 * 1024;
    bool ok = false;
    const qint64 bytes = qEnvironmentVariable("VANTOR_SIMULATED_USB_BYTES").toLongLong(&ok);
    if (!ok || bytes <= 0 || bytes > kMaxSimulatedBytes)
        return nullptr;
    return std::make_unique<SimulatedUsbStorageDevice>(std::make_shared<SimulatedUsbStorage>(int(bytes)));
}

const bool registered = (setStandInUsbDevice(simulatedFlashWhenAsked), true);

}  // namespace
