#include "vantor/patch/patch_frames.h"

#include "vantor/link/command_frame.h"
#include "vantor/transfer/table_records.h"

#include <algorithm>

namespace patch_frames {

namespace {

constexpr std::uint8_t kPatch = 0x60;
constexpr std::uint8_t kLampSub = 0x01;
constexpr std::uint8_t kGroupSub = 0x02;
constexpr std::uint8_t kLibrarySub = 0x03;
constexpr std::uint8_t kRefreshSub = 0x05;
constexpr std::uint8_t kWrite = 0x01;
constexpr std::uint8_t kDeleteOne = 0xF1;
constexpr std::uint8_t kDeleteAll = 0xFF;
constexpr std::uint8_t kSave = 0xF1;
constexpr int kShortLength = 12;
constexpr int kRefreshLength = 20;

void putName(CommandFrame& frame, int lengthAt, int nameAt, int maxBytes, const QByteArray& name)
{
    const QByteArray bytes = name.left(maxBytes);
    frame.set(lengthAt, std::uint8_t(bytes.size()));
    frame.setBytes(nameAt, bytes);
}

}  // namespace

QByteArray lampWrite(std::uint8_t modelCode, const LampWrite& lamp)
{
    using namespace lamp_frame;
    CommandFrame frame(kLength, kPatch, modelCode, kLampSub);
    frame.set(action.offset, kWrite);
    frame.set(lampNo.offset, std::uint8_t(lamp.lampNo));
    frame.set(enabled.offset, lamp.enabled ? 1 : 0);
    frame.set(dmxStart.offset, std::uint8_t(lamp.dmxStart >> 8));
    frame.set(dmxStart.offset + 1, std::uint8_t(lamp.dmxStart & 0xFF));
    frame.set(channels.offset, lamp.channels);
    putName(frame, nameLength.offset, kNameOffset, kNameBytes, lamp.name);
    frame.set(librarySlot.offset, lamp.librarySlot);
    return frame.finish();
}

QByteArray lampDeleteOne(std::uint8_t modelCode, int number)
{
    CommandFrame frame(lamp_frame::kLength, kPatch, modelCode, kLampSub);
    frame.set(lamp_frame::action.offset, kDeleteOne);
    frame.set(lamp_frame::lampNo.offset, std::uint8_t(number));
    return frame.finish();
}

QByteArray lampDeleteAll(std::uint8_t modelCode)
{
    CommandFrame frame(lamp_frame::kLength, kPatch, modelCode, kLampSub);
    frame.set(lamp_frame::action.offset, kDeleteAll);
    return frame.finish();
}

QByteArray groupBitmap(const std::set<int>& lamps)
{
    QByteArray bitmap(group_frame::kBitmapBytes, '\0');
    for (int k : lamps) {
        if (k < 1 || k > group_frame::kBitmapBytes * 8)
            continue;
        bitmap[(k - 1) / 8] = char(std::uint8_t(bitmap[(k - 1) / 8]) | (1u << (7 - (k - 1) % 8)));
    }
    return bitmap;
}

QByteArray groupWrite(std::uint8_t modelCode, const GroupWrite& group)
{
    using namespace group_frame;
    CommandFrame frame(kLength, kPatch, modelCode, kGroupSub);
    frame.set(action.offset, kWrite);
    frame.set(one.offset, 1);
    frame.set(groupNo.offset, std::uint8_t(group.groupNo));
    frame.set(enabled.offset, group.enabled ? 1 : 0);
    frame.setBytes(kBitmapOffset, groupBitmap(group.lamps));
    putName(frame, nameLength.offset, kNameOffset, kNameBytes, group.name);
    return frame.finish();
}

namespace {
QByteArray groupCommand(std::uint8_t modelCode, std::uint8_t command, int number)
{
    using namespace group_frame;
    CommandFrame frame(kLength, kPatch, modelCode, kGroupSub);
    frame.set(action.offset, command);
    frame.set(one.offset, 1);
    frame.set(groupNo.offset, std::uint8_t(number));
    frame.set(enabled.offset, 1);
    return frame.finish();
}
}  // namespace

QByteArray groupDeleteOne(std::uint8_t modelCode, int number) { return groupCommand(modelCode, kDeleteOne, number); }
QByteArray groupDeleteAll(std::uint8_t modelCode) { return groupCommand(modelCode, kDeleteAll, 0); }

std::vector<QByteArray> libraryNamePages(std::uint8_t modelCode, const std::vector<QByteArray>& names)
{
    using namespace library_page;
    const int total = int(names.size());
    const int pages = std::max(1, (total + kEntriesPerPage - 1) / kEntriesPerPage);
    std::vector<QByteArray> frames;
    for (int page = 1; page <= pages; ++page) {
        CommandFrame frame(kLength, kPatch, modelCode, kLibrarySub);
        frame.set(5, kWrite);
        frame.set(pageNo.offset, std::uint8_t(page));
        frame.set(library_page::total.offset, std::uint8_t(total));
        for (int i = 0; i < kEntriesPerPage; ++i) {
            const int slot = kEntriesPerPage * (page - 1) + i;
            if (slot >= total)
                break;
            const int at = kEntriesOffset + i * kEntryBytes;
            putName(frame, at, at + 1, kNameBytes, names[size_t(slot)]);
        }
        frames.push_back(frame.finish());
    }
    return frames;
}

QByteArray libraryDeleteAll(std::uint8_t modelCode)
{
    CommandFrame frame(kShortLength, kPatch, modelCode, kLibrarySub);
    frame.set(5, kDeleteAll);
    return frame.finish();
}

QByteArray librarySave(std::uint8_t modelCode)
{
    CommandFrame frame(kShortLength, kPatch, modelCode, kLibrarySub);
    frame.set(5, kSave);
    return frame.finish();
}

QByteArray pageRefresh(std::uint8_t modelCode)
{
    return CommandFrame(kRefreshLength, kPatch, modelCode, kRefreshSub).finish();
}

}  // namespace patch_frames
