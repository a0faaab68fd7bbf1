/*
 * Chooses the storage device: a registered maker is asked first, and the libusb device is built
 * when there is none or it returns nullptr.
 */
#include "vantor/storage/usb_device_choice.h"

#include "vantor/storage/libusb_storage_device.h"

namespace {

StandInUsbDevice& standIn()
{
    // Created on first use, so registration works even during static initialisation.
    static StandInUsbDevice maker;
    return maker;
}

}  // namespace

void setStandInUsbDevice(StandInUsbDevice maker)
{
    standIn() = std::move(maker);
}

std::unique_ptr<UsbStorageDevice> makeUsbStorageDevice()
{
    if (standIn()) {
        if (std::unique_ptr<UsbStorageDevice> device = standIn()())
            return device;
    }
    return std::make_unique<LibusbStorageDevice>();
}
