#pragma once
#include "vantor/storage/usb_block_session.h"

#include <atomic>

class QFileDevice;
class QSaveFile;
class UsbProgressSink;
class UsbStorageDevice;

// Progress dialog operation codes of the image jobs.
namespace usb_operation {
inline constexpr int kErase = 29;
inline constexpr int kRestore = 30;
inline constexpr int kBackup = 31;
}  // namespace usb_operation

// Writes the image in `image` (open for reading) into the controller's flash: the image is read
// and checked against the device first, then the flash is erased and written block by block.
// The file is closed when this returns.
void runImageRestore(UsbStorageDevice& device, QFileDevice* image, UsbProgressSink& sink,
                     const std::atomic<bool>& cancel, const UsbLimits& limits);

// Copies the whole flash into `image` (open for writing). The file is committed only when every
// byte arrived; otherwise nothing is written.
void runImageBackup(UsbStorageDevice& device, QSaveFile* image, UsbProgressSink& sink,
                    const std::atomic<bool>& cancel, const UsbLimits& limits);
