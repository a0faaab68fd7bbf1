/*
 * Copies a whole flash image between a file and the controller in 2048-byte blocks, using one
 * UsbBlockSession per job. A restore checks the size, loads the file into memory, erases the flash
 * and then writes; a backup reads block by block into a save file that is committed at the end.
 * Progress and results go to the sink. A cancel during the block transfer returns without calling
 * finish(), so the caller has to handle that ending itself.
 */
#include "vantor/storage/usb_image_jobs.h"

#include "vantor/storage/usb_progress_sink.h"
#include "vantor/storage/usb_storage_device.h"
#include "vantor/storage/usb_storage_texts.h"

#include <QSaveFile>

using usb_block::Operation;
using Outcome = UsbBlockSession::Outcome;

namespace {

constexpr qint64 kBlock = usb_block::kDataBlockBytes;

int blockCount(qint64 bytes)
{
    // Rounds up, so a partial block counts: 5000 bytes give 7047 / 2048 = 3 blocks, while 4096
    // bytes give exactly 2.
    return static_cast<int>((bytes + kBlock - 1) / kBlock);
}

// Closes the image on every way out of a job.
struct CloseOnExit {
    QFileDevice* file;
    ~CloseOnExit()
    {
        if (file && file->isOpen())
            file->close();
    }
};

}  // namespace

void runImageRestore(UsbStorageDevice& device, QFileDevice* image, UsbProgressSink& sink,
                     const std::atomic<bool>& cancel, const UsbLimits& limits)
{
    // Declared before the first check so that the refusals below close the file too. It accepts a
    // null pointer.
    CloseOnExit closer{image};
    if (!image || !image->isOpen()) {
        sink.refuse(usb_texts::kOpenDataFileFirst);
        return;
    }
    UsbBlockSession session(device, cancel, limits);

    // Nothing on the controller changes until the image is known to be readable and to fit.
    quint32 deviceBytes = 0;
    // The size is requested only after Enter was answered, because the second exchange is skipped
    // when the first fails.
    if (session.exchange(Operation::Enter) != Outcome::Done
        || session.exchange(Operation::GetSize, &deviceBytes) != Outcome::Done) {
        // A cancelled exchange also ends up here, and the user's own cancel must not be shown as a
        // failure.
        if (!cancel)
            sink.refuse(usb_texts::kRestoreFailed);
        return;
    }
    // The result is not needed: the size is already known, and Enter is sent again before the
    // first block is written.
    session.exchange(Operation::Exit);
    if (cancel)
        return;
    const qint64 imageBytes = image->size();
    if (imageBytes <= 0) {
        sink.refuse(usb_texts::kImageEmpty);
        return;
    }
    // Compared in 64 bits, so an image over 4 GB is not wrapped into a small number. An image of
    // exactly the device's size fits.
    if (imageBytes > qint64(deviceBytes)) {
        sink.refuse(usb_texts::kImageTooLarge);
        return;
    }
    image->seek(0);
    // The whole image is in memory before the erase, so a file error can no longer interrupt the
    // writing and leave the flash half filled.
    const QByteArray bytes = image->read(imageBytes);
    image->close();
    if (bytes.size() != imageBytes) {
        sink.refuse(usb_texts::kImageUnreadable);
        return;
    }

    sink.setRange(100);
    sink.setPosition(0, false);
    sink.setMessage(usb_texts::kErasing);
    // The number of waits is not known in advance, so the bar starts over after every 100 reads;
    // read 250 shows 50.
    const Outcome erased = session.erase([&](int reads) { sink.setPosition(reads % 100, false); });
    if (erased == Outcome::Cancelled)
        return;
    if (erased != Outcome::Done) {
        sink.finish(false);
        return;
    }
    sink.setMessage(usb_texts::kEraseDone);
    sink.setPosition(100, false);

    const int blocks = blockCount(imageBytes);
    sink.setOperation(usb_operation::kRestore);
    sink.setMessage(usb_texts::kRestoring);
    sink.setRange(blocks);
    sink.setPosition(0, true);

    const Outcome entered = session.exchange(Operation::Enter);
    if (entered == Outcome::Cancelled)
        return;
    if (entered != Outcome::Done) {
        sink.setMessage(usb_texts::kRestoreFailed);
        sink.finish(false);
        return;
    }
    for (int n = 0; n < blocks; ++n) {
        // kBlock is 64 bits wide, so the product is too. The size check above keeps each offset
        // within the 32-bit address.
        const qint64 offset = n * kBlock;
        // mid() returns just the rest at the end: with 5000 bytes, block 2 starts at 4096 and
        // holds 904 bytes, which writePacket() pads.
        const Outcome written = session.writeBlock(quint32(offset), bytes.mid(offset, kBlock));
        // The flag is tested as well because a block can succeed just as the user cancels.
        if (written == Outcome::Cancelled || cancel)
            return;
        if (written != Outcome::Done) {
            sink.setMessage(usb_texts::kRestoreFailed);
            sink.finish(false);
            return;
        }
        sink.setPosition(n + 1, true);
    }

    sink.setMessage(usb_texts::kRestoreExiting);
    // A cancel during this exchange no longer stops the job, since all blocks have been written by
    // now.
    const bool exited = session.exchange(Operation::Exit) == Outcome::Done;
    // The image is in the flash either way; a missed exit answer only gets its own line.
    sink.setMessage(exited ? usb_texts::kRestoreDone : usb_texts::kRestoreExitFailed);
    sink.finish(true);
}

void runImageBackup(UsbStorageDevice& device, QSaveFile* image, UsbProgressSink& sink,
                    const std::atomic<bool>& cancel, const UsbLimits& limits)
{
    // Dropping an uncommitted save file leaves no file behind.
    struct DiscardOnExit {
        QSaveFile* file;
        ~DiscardOnExit()
        {
            // After a successful commit() the file is closed, so this does nothing and the
            // finished image stays.
            if (file && file->isOpen()) {
                file->cancelWriting();
                file->commit();  // removes the temporary file
            }
        }
    } discard{image};
    if (!image || !image->isOpen())
        return;
    UsbBlockSession session(device, cancel, limits);

    sink.setMessage(usb_texts::kBackingUp);
    sink.setPosition(0, true);
    const Outcome entered = session.exchange(Operation::Enter);
    if (entered == Outcome::Cancelled)
        return;
    if (entered != Outcome::Done) {
        sink.finish(false);
        return;
    }
    quint32 deviceBytes = 0;
    const Outcome sized = session.exchange(Operation::GetSize, &deviceBytes);
    if (sized == Outcome::Cancelled)
        return;
    // A size of zero counts as a failure; otherwise the loop would not run and an empty image
    // would be saved.
    if (sized != Outcome::Done || deviceBytes == 0) {
        sink.finish(false);
        return;
    }
    // The last block may be partial: its tail is part of the image too.
    const int blocks = blockCount(deviceBytes);
    sink.setRange(blocks);
    for (int c = 0; c < blocks; ++c) {
        const qint64 offset = c * kBlock;
        QByteArray block;
        const Outcome read = session.readBlock(quint32(offset), block);
        if (read == Outcome::Cancelled || cancel)
            return;
        // The device delivers full blocks, but only the part inside its size is kept: with 5000
        // bytes, the block at 4096 contributes 904.
        const qint64 wanted = qMin<qint64>(kBlock, qint64(deviceBytes) - offset);
        // The write is skipped when the read failed, so no doubtful data reaches the file. A short
        // write, as on a full disk, ends the job as well.
        if (read != Outcome::Done || image->write(block.constData(), wanted) != wanted) {
            sink.finish(false);
            return;
        }
        sink.setPosition(c + 1, true);
    }

    sink.setCaption(usb_texts::kBackupExiting);
    const bool exited = session.exchange(Operation::Exit) == Outcome::Done;
    // Last point at which a cancel still discards the image, because commit() puts it under its
    // final name.
    if (cancel)
        return;
    // Committed even if the exit answer was missed, since all blocks have been read. Success is
    // reported only when both steps worked.
    const bool saved = image->commit();
    if (exited && saved) {
        sink.setMessage(usb_texts::kBackupDone);
        sink.finish(true);
        return;
    }
    if (!exited)
        sink.setCaption(usb_texts::kBackupExitFailed);
    sink.finish(false);
}
