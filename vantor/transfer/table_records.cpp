/*
 * Decodes the controller's table answers into plain structs and builds the requests for them. A
 * decoder checks the minimum length first, which keeps its fixed-offset reads inside the buffer,
 * and returns nullopt for a shorter frame. Command bytes are not compared, so the caller has to
 * pick the decoder that fits the frame. Names take one shared path: clamped length, cut at NUL,
 * GBK decoding.
 */
#include "vantor/transfer/table_records.h"

#include "common/gbk_text.h"
#include "vantor/link/command_frame.h"

namespace {

QString lengthPrefixedName(const QByteArray& bytes, int lengthAt, int nameAt, int maxBytes)
{
    // Read as unsigned and clamped to the field: a length byte of 200 in a 16-byte field gives 16,
    // so bytes of the next field do not end up in the name.
    const int length = std::min<int>(std::uint8_t(bytes.at(lengthAt)), maxBytes);
    QByteArray name = bytes.mid(nameAt, length);
    // A name stops at its first NUL even when the length byte says more.
    const int nul = name.indexOf('\0');
    if (nul >= 0)
        name.truncate(nul);
    return gbk::decode(name);
}

// A minimum, not an exact match; longer frames pass.
bool hasLength(const QByteArray& frame, int length) { return frame.size() >= length; }

}  // namespace

std::optional<LampAnswer> decodeLampAnswer(const QByteArray& frame)
{
    using namespace lamp_frame;
    if (!hasLength(frame, kLength))
        return std::nullopt;
    LampAnswer a;
    a.lampNo = int(readField(frame, lampNo));
    // Only the value 1 counts as enabled.
    a.enabled = readField(frame, enabled) == 1;
    a.dmxStart = int(readField(frame, dmxStart));
    a.channels = int(readField(frame, channels));
    a.name = lengthPrefixedName(frame, nameLength.offset, kNameOffset, kNameBytes);
    a.librarySlot = int(readField(frame, librarySlot));
    return a;
}

QByteArray lampReadRequest(quint8 modelCode, int lampNo)
{
    CommandFrame frame(lamp_frame::kLength, 0x60, modelCode, 0x01);
    frame.set(lamp_frame::action.offset, 0);
    // The number travels in one byte, so only its low 8 bits are sent.
    frame.set(lamp_frame::lampNo.offset, std::uint8_t(lampNo));
    frame.set(lamp_frame::enabled.offset, 1);
    return frame.finish();
}

std::optional<GroupAnswer> decodeGroupAnswer(const QByteArray& frame)
{
    using namespace group_frame;
    if (!hasLength(frame, kLength))
        return std::nullopt;
    GroupAnswer a;
    a.groupNo = int(readField(frame, groupNo));
    a.enabled = readField(frame, enabled) == 1;
    for (int k = 1; k <= kBitmapBytes * 8; ++k) {
        const std::uint8_t byte = std::uint8_t(frame.at(kBitmapOffset + (k - 1) / 8));
        // Bits run from the high end of each byte: lamp 1 is bit 7 of the first byte, lamp 10 is
        // bit 6 of the second.
        if (byte & (1u << (7 - (k - 1) % 8)))
            a.lamps.insert(k);
    }
    a.name = lengthPrefixedName(frame, nameLength.offset, kNameOffset, kNameBytes);
    return a;
}

QByteArray groupReadRequest(quint8 modelCode, int groupNoValue)
{
    CommandFrame frame(group_frame::kLength, 0x60, modelCode, 0x02);
    frame.set(group_frame::action.offset, 0);
    frame.set(group_frame::one.offset, 1);
    frame.set(group_frame::groupNo.offset, std::uint8_t(groupNoValue));
    frame.set(group_frame::enabled.offset, 1);
    return frame.finish();
}

std::optional<LibraryNamePage> decodeLibraryNamePage(const QByteArray& frame)
{
    using namespace library_page;
    if (!hasLength(frame, kLength))
        return std::nullopt;
    LibraryNamePage page;
    page.pageNo = int(readField(frame, pageNo));
    page.total = int(readField(frame, total));
    // Page numbers start at 1; page 0 would put the first entry at -5.
    if (page.pageNo < 1)
        return std::nullopt;
    const int first = kEntriesPerPage * (page.pageNo - 1);
    // With a total of 12, page 3 starts at 10 and carries 2 names. Page 4 starts at 15, and the
    // clamp turns -3 into an empty page.
    const int carried = std::clamp(page.total - first, 0, kEntriesPerPage);
    for (int i = 0; i < carried; ++i) {
        const int at = kEntriesOffset + i * kEntryBytes;
        page.names.push_back(lengthPrefixedName(frame, at, at + 1, kNameBytes));
    }
    return page;
}

// Carries no page number; the answer pages name their own.
QByteArray libraryTableReadRequest(quint8 modelCode)
{
    CommandFrame frame(12, 0x60, modelCode, 0x03);
    return frame.finish();
}

std::optional<ChannelDataAnswer> decodeChannelDataAnswer(const QByteArray& frame)
{
    using namespace channel_data_reply;
    if (!hasLength(frame, kLength))
        return std::nullopt;
    // Bytes 8 to 39 of the frame, copied out as one block.
    return ChannelDataAnswer{int(readField(frame, blockNo)), frame.mid(kBlockOffset, kBlockBytes)};
}

QByteArray channelDataRequest(quint8 modelCode, int blockNo)
{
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
    // The bytes are widened as unsigned, so values lie in 0 to 255.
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
    // The marker is read only once the length is known to be enough.
    if (!hasLength(packet, kLength) || readField(packet, marker) != 0x61)
        return std::nullopt;
    FigureNamePage page;
    page.pageNo = int(readField(packet, pageNo));
    for (int i = 0; i < kNamesPerPage; ++i) {
        const int at = kEntriesOffset + kEntryBytes * i;
        // All 30 entries are decoded, so a name's index always gives its place on the page. The
        // last entry ends before byte 523, inside the 526-byte packet.
        page.names[size_t(i)] = lengthPrefixedName(packet, at, at + 1, kNameBytes);
    }
    return page;
}

QByteArray figureNamesRequest(quint8 modelCode, FigureTable table, int pageNo)
{
    CommandFrame frame(20, 0x61, modelCode, 0xA3);
    // This byte selects the table; the page number follows it.
    frame.set(6, table == FigureTable::Motion ? 0x80 : 0x81);
    frame.set(7, std::uint8_t(pageNo));
    return frame.finish();
}
