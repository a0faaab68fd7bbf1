/*
 * Converts the library slot names between lists of GBK bytes and 180-byte pages of five entries,
 * and builds the short request that asks for the table. Decoding and encoding use the same offsets
 * and the same name layout, so a page built here reads back through decodeLibraryNamePage. Pages
 * count from 1, and the total in each page counts the slots of the whole table.
 */
#include "vantor/model/library_page_codec.h"

#include "vantor/link/command_frame.h"
#include "vantor/model/record_names.h"

#include <algorithm>

namespace {
constexpr std::uint8_t kCommand = 0x60;
constexpr std::uint8_t kSubCommand = 0x03;
constexpr std::uint8_t kWrite = 0x01;
constexpr int kReadLength = 12;
}  // namespace

std::optional<LibraryNamePage> decodeLibraryNamePage(const QByteArray& frame)
{
    using namespace library_page;
    if (frame.size() < kLength)
        return std::nullopt;
    LibraryNamePage page;
    page.pageNo = int(readField(frame, pageNo));
    page.total = int(readField(frame, total));
    // Page 0 would make `first` -5, and names would be read for slots that do not exist.
    if (page.pageNo < 1)
        return std::nullopt;
    const int first = kEntriesPerPage * (page.pageNo - 1);
    // With a total of 12, page 3 starts at slot 10 and carries 2 names; page 4 gives 12 - 15 = -3,
    // clamped to 0, and decodes to an empty list.
    const int carried = std::clamp(page.total - first, 0, kEntriesPerPage);
    for (int i = 0; i < carried; ++i) {
        const int at = kEntriesOffset + i * kEntryBytes;
        page.names.push_back(record_names::read(frame, at, at + 1, kNameBytes));
    }
    return page;
}

QByteArray libraryTableReadRequest(std::uint8_t modelCode)
{
    return CommandFrame(kReadLength, kCommand, modelCode, kSubCommand).finish();
}

std::vector<QByteArray> libraryNamePages(std::uint8_t modelCode, const std::vector<QByteArray>& names)
{
    using namespace library_page;
    const int count = int(names.size());
    // Rounds up: 11 names give (11 + 4) / 5 = 3 pages, the last with one name.
    const int pages = std::max(1, (count + kEntriesPerPage - 1) / kEntriesPerPage);
    std::vector<QByteArray> frames;
    for (int page = 1; page <= pages; ++page) {
        CommandFrame frame(kLength, kCommand, modelCode, kSubCommand);
        frame.set(action.offset, kWrite);
        frame.set(pageNo.offset, std::uint8_t(page));
        frame.set(total.offset, std::uint8_t(count));
        for (int i = 0; i < kEntriesPerPage; ++i) {
            const int slot = kEntriesPerPage * (page - 1) + i;
            if (slot >= count)
                break;
            const int at = kEntriesOffset + i * kEntryBytes;
            record_names::writeBytes(frame, at, at + 1, kNameBytes, names[size_t(slot)]);
        }
        frames.push_back(frame.finish());
    }
    return frames;
}
