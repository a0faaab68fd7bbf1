#pragma once

class CDlgProgress;
class ControllerServices;
class UsbStorageService;

// What the pages are built on. Without a controller (shell tests) the pages are placeholders.
struct PageServices {
    ControllerServices* controller = nullptr;
    CDlgProgress* progressDialog = nullptr;
    UsbStorageService* usb = nullptr;
};
