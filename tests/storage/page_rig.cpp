/*
 * Puts a backup page on a simulated controller with an optional simulated USB flash, and turns
 * click(id) into a press of the page's button. The USB service is attached before the page is
 * built on the same context.
 */
#include "page_rig.h"

#include "sim/usb/simulated_usb_storage_device.h"

#include <QAbstractButton>

namespace {

ControllerRig::Options rigOptions(std::uint8_t modelCode)
{
    ControllerRig::Options options;
    options.modelCode = modelCode;
    return options;
}

}  // namespace

PageRig::PageRig(std::uint8_t modelCode, int usbImageBytes, bool usbPresent)
    : controllerRig(rigOptions(modelCode)),
      folder(controllerRig.folder),
      controller(controllerRig.controller),
      engine(controllerRig.engine()),
      progress(controllerRig.progress()),
      sentToController(controllerRig.transport->sent),
      silent(controllerRig.transport->silent),
      dialogs(&controllerRig.prompts)
{
    if (usbPresent)
        usbStorage = std::make_shared<SimulatedUsbStorage>(usbImageBytes);
    controllerRig.attachUsb(std::make_unique<UsbStorageService>(std::make_unique<SimulatedUsbStorageDevice>(usbStorage)));
    usb = controllerRig.usb.get();
    page.reset(static_cast<CDlgBackupRestore*>(makeBackupRestorePage(controllerRig.context, nullptr)));
    page->setToday([] { return QDate(2013, 12, 14); });
    // Drops frames sent during setup, so a test sees its own.
    sentToController.clear();
}

PageRig::~PageRig()
{
    // Otherwise handlerContext, the last member, would be destroyed before the page.
    page.reset();
}

void PageRig::click(int id)
{
    page->button(id)->click();
}
