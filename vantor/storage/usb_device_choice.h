#pragma once
#include "vantor/storage/usb_storage_device.h"

#include <functional>
#include <memory>

// A device the program was built to offer in place of the controller's USB port (a simulated
// flash, for running without the hardware). It returns nullptr when it is not asked for.
using StandInUsbDevice = std::function<std::unique_ptr<UsbStorageDevice>()>;
void setStandInUsbDevice(StandInUsbDevice maker);

// The stand-in when there is one and it is asked for, otherwise the real controller through libusb.
std::unique_ptr<UsbStorageDevice> makeUsbStorageDevice();
