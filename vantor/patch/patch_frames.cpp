/*
 * Builds the finished byte frames for deleting all libraries, saving the slot table and refreshing
 * the page; sending them is left to the caller.
 */
#include "vantor/patch/patch_frames.h"

#include "vantor/link/command_frame.h"

namespace patch_frames {

namespace {
constexpr std::uint8_t kPatch = 0x60;
constexpr std::uint8_t kLibrarySub = 0x03;
constexpr std::uint8_t kRefreshSub = 0x05;
constexpr std::uint8_t kDeleteAll = 0xFF;
constexpr std::uint8_t kSave = 0xF1;
constexpr int kShortLength = 12;
constexpr int kRefreshLength = 20;

// Delete and save share one layout and differ only in the action set at position 5.
QByteArray libraryCommand(std::uint8_t modelCode, std::uint8_t action)
{
    CommandFrame frame(kShortLength, kPatch, modelCode, kLibrarySub);
    frame.set(5, action);
    return frame.finish();
}
}  // namespace

QByteArray libraryDeleteAll(std::uint8_t modelCode) { return libraryCommand(modelCode, kDeleteAll); }

QByteArray librarySave(std::uint8_t modelCode) { return libraryCommand(modelCode, kSave); }

QByteArray pageRefresh(std::uint8_t modelCode)
{
    // This frame is longer, 20 against 12, and sets no action before it is finished.
    return CommandFrame(kRefreshLength, kPatch, modelCode, kRefreshSub).finish();
}

}  // namespace patch_frames
