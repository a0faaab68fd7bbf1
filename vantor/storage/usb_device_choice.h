#pragma once
#include "vantor/storage/usb_storage_device.h"

#include <memory>

// The real controller through libusb, or, when VANTOR_SIMULATED_USB_BYTES holds a size in bytes
// (1 to 64 MiB), a simulated controller flash of that size for running without the hardware.
std::unique_ptr<UsbStorageDevice> makeUsbStorageDevice();
