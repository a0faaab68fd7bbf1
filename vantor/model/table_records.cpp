/*
 * Builds the requests for channel blocks, scene module records and figure name pages, and decodes
 * what comes back. The decoders check the length before they touch a byte and return nothing for a
 * frame that is too short. The numbers they return are taken from the frame without a range check,
 * so whoever stores them has to judge them.
 */
#include "vantor/model/table_records.h"

#include "vantor/link/command_frame.h"
#include "vantor/model/record_names.h"

namespace {
bool hasLength(const QByteArray& frame, int length) { return frame.size() >= length; }
}  // namespace

std::optional<ChannelDataAnswer> decodeChannelDataAnswer(const QByteArray& frame)
{
    using namespace channel_data_reply;
    if (!hasLength(frame, kLength))
        return std::nullopt;
    return ChannelDataAnswer{int(readField(frame, blockNo)), frame.mid(kBlockOffset, kBlockBytes)};
}

QByteArray channelDataRequest(quint8 modelCode, int blockNo)
{
    // Request and answer have the same length and keep the block number at the same offset, so the
    // answer's constants serve for both.
    CommandFrame frame(channel_data_reply::kLength, 0x60, modelCode, 0x04);
    frame.set(channel_data_reply::blockNo.offset, std::uint8_t(blockNo));
    return frame.finish();
}

std::optional<SceneModuleAnswer> decodeSceneModuleAnswer(const QByteArray& frame)
{
    using namespace scene_module_reply;
    if (!hasLength(frame, kLength))
        return std::nullopt;
    SceneModuleAnswer a;
    a.recordNo = int(readField(frame, recordNo));
    // The cast gives values from 0 to 255; a plain char could turn 0x80 and above negative.
    for (int i = 0; i < kValueCount; ++i)
        a.values[size_t(i)] = std::uint8_t(frame.at(kValuesOffset + i));
    return a;
}

QByteArray sceneModuleRequest(quint8 modelCode, int recordNo)
{
    CommandFrame frame(scene_module_reply::kLength, 0x61, modelCode, 0xA1);
    frame.set(scene_module_reply::recordNo.offset, std::uint8_t(recordNo));
    return frame.finish();
}

std::optional<FigureNamePage> decodeFigureNamePage(const QByteArray& packet)
{
    using namespace figure_name_page;
    // The length test has to come first, since reading the marker already touches byte 6.
    if (!hasLength(packet, kLength) || readField(packet, marker) != 0x61)
        return std::nullopt;
    FigureNamePage page;
    page.pageNo = int(readField(packet, pageNo));
    for (int i = 0; i < kNamesPerPage; ++i) {
        // The last entry, i = 29, starts at 13 + 17 * 29 = 506 and its name ends at byte 522,
        // inside the 526 bytes checked above.
        const int at = kEntriesOffset + kEntryBytes * i;
        page.names[size_t(i)] = record_names::read(packet, at, at + 1, kNameBytes);
    }
    return page;
}

QByteArray figureNamesRequest(quint8 modelCode, FigureTable table, int pageNo)
{
    CommandFrame frame(20, 0x61, modelCode, 0xA3);
    frame.set(6, table == FigureTable::Motion ? 0x80 : 0x81);
    frame.set(7, std::uint8_t(pageNo));
    return frame.finish();
}
