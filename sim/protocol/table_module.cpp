/*
 * Keeps the lamp, group and library tables and answers reads of channel data, scene modules and
 * figure names. Lamps and groups share one handler driven by a NumberedTable, and each record is
 * the frame the PC wrote, so byte positions in stored records are those of the wire format.
 * Library names form a list that page 1 sizes and later pages fill. groupFixtures reads the same
 * lamp and group records directly, so a change to either layout must be made there too.
 */
#include "sim/protocol/table_module.h"

#include "sim/core/command_registry.h"
#include "sim/core/wire.h"

#include "common/controller_protocol.h"

namespace roomsim {

using wire::at;

namespace {

constexpr std::uint8_t kPatch = 0x60;
constexpr std::uint8_t kLamp = 0x01;
constexpr std::uint8_t kGroup = 0x02;
constexpr std::uint8_t kLibrary = 0x03;
constexpr std::uint8_t kChannelData = 0x04;
constexpr std::uint8_t kRefresh = 0x05;
constexpr std::uint8_t kEffect = 0x61;
constexpr std::uint8_t kSceneModule = 0xA1;
constexpr std::uint8_t kFigureNames = 0xA3;

constexpr std::uint8_t kRead = 0x00;
constexpr std::uint8_t kWrite = 0x01;
constexpr std::uint8_t kDeleteOne = 0xF1;
constexpr std::uint8_t kDeleteAll = 0xFF;
constexpr std::uint8_t kLibrarySave = 0xF1;

constexpr int kLampCount = 50;
constexpr int kGroupCount = 30;
constexpr int kLibrarySlots = 20;
constexpr int kLibraryPageLength = 180;
constexpr int kNamesPerPage = 5;
constexpr int kLibraryEntryLength = 33;
constexpr int kLibraryNameMax = 32;
constexpr int kChannelBlockLength = 32;
constexpr int kFigureNamesPerPage = 30;
constexpr int kFigureNameEntry = 17;
constexpr int kFigureNameMax = 16;
constexpr int kFigurePages = 4;
constexpr int kGroupLampBitmap = 10;
constexpr int kLampChannelCount = 10;
constexpr int kLampLibrarySlot = 28;

// A lamp or group record is kept as the written frame; its number sits at `numberOffset`.
struct NumberedTable {
    QString family;
    // The sub-command, also used to tell groups from lamps when an answer is built.
    std::uint8_t sub;
    // The exact length of a written frame and of its answer; a write of another length is dropped.
    int length;
    int numberOffset;
    int count;
};

// The number sits in byte 6 of a 32-byte lamp frame but in byte 8 of a 40-byte group frame, since
// byte 6 of a group answer is set to 1.
const NumberedTable kLamps{QStringLiteral("lamp"), kLamp, 32, 6, kLampCount};
const NumberedTable kGroups{QStringLiteral("group"), kGroup, 40, 8, kGroupCount};

QString recordName(const NumberedTable& table, int number)
{
    return table.family + QLatin1Char('/') + QString::number(number);
}

// Builds the answer from a fresh header and the stored body. Without a record the copy loop does
// not run, so an unset number is still answered, with an empty body.
QByteArray tableAnswer(const NumberedTable& table, ControllerContext& ctx, int number, std::uint8_t action)
{
    QByteArray reply = wire::replyFrame(kPatch, ctx.model(), table.sub, table.length);
    const QByteArray stored = ctx.state().record(recordName(table, number));
    // Bytes 0 to 5 belong to the new header and the last byte to the framing, so neither is taken
    // from the old frame. For a lamp this copies bytes 6 to 30.
    for (int i = 6; i < table.length - 1 && i < stored.size() - 1; ++i)
        wire::put(reply, i, at(stored, i));
    if (table.sub == kGroup)
        wire::put(reply, 6, 1);
    // Action and number are set after the copy so that they hold for this answer, with or without
    // a record.
    wire::put(reply, 5, action);
    wire::put(reply, table.numberOffset, static_cast<std::uint8_t>(number));
    return reply;
}

void onNumberedTable(const NumberedTable& table, const Unit& in, ControllerContext& ctx)
{
    const std::uint8_t action = at(in.bytes, 5);
    // Read even for "delete all", where it is ignored; the other three actions do nothing when it
    // is out of range.
    const int number = at(in.bytes, table.numberOffset);
    const bool inRange = number >= 1 && number <= table.count;
    switch (action) {
    case kRead:
        if (inRange)
            ctx.answerFrame(tableAnswer(table, ctx, number, kRead));
        break;
    case kWrite:
        if (inRange && in.bytes.size() == table.length) {
            ctx.state().records[recordName(table, number)] = in.bytes;
            ctx.markChanged();
            // Echoed as stored; the PC never waits for it.
            ctx.answerFrame(tableAnswer(table, ctx, number, kWrite));
        }
        break;
    case kDeleteOne:
        // Gets no answer. The state is marked changed only if there was a record to remove.
        if (inRange && ctx.state().records.erase(recordName(table, number)) > 0)
            ctx.markChanged();
        break;
    case kDeleteAll: {
        // Erases by name from 1 to the count, since the other tables keep their records in the
        // same store. Unlike a single delete, this is answered and marks the state changed even if
        // nothing was there.
        for (int n = 1; n <= table.count; ++n)
            ctx.state().records.erase(recordName(table, n));
        ctx.markChanged();
        QByteArray reply = wire::replyFrame(kPatch, ctx.model(), table.sub, table.length);
        wire::put(reply, 5, kDeleteAll);
        ctx.answerFrame(reply);
        break;
    }
    default:
        break;
    }
}

void answerLibraryPages(ControllerContext& ctx)
{
    const std::vector<QByteArray>& names = ctx.state().libraryNames;
    const int total = static_cast<int>(names.size());
    // An empty list still gives one page, whose total of 0 tells the PC that there are no names.
    // Twelve names give 3 pages, the last with 2.
    const int pages = std::max(1, (total + kNamesPerPage - 1) / kNamesPerPage);
    for (int page = 1; page <= pages; ++page) {
        QByteArray reply = wire::replyFrame(kPatch, ctx.model(), kLibrary, kLibraryPageLength);
        wire::put(reply, 6, static_cast<std::uint8_t>(page));
        wire::put(reply, 7, static_cast<std::uint8_t>(total));
        for (int i = 0; i < kNamesPerPage; ++i) {
            const int slot = (page - 1) * kNamesPerPage + i;
            if (slot >= total)
                break;
            const QByteArray name = names[static_cast<std::size_t>(slot)].left(kLibraryNameMax);
            // Entries are 33 bytes, a length and up to 32 for the name, starting at byte 8. The
            // fifth starts at 140 and ends at 172, inside the 180 bytes.
            const int entry = 8 + i * kLibraryEntryLength;
            wire::put(reply, entry, static_cast<std::uint8_t>(name.size()));
            reply.replace(entry + 1, name.size(), name);
        }
        ctx.answerFrame(reply);
    }
}

void storeLibraryPage(const QByteArray& frame, ControllerContext& ctx)
{
    std::vector<QByteArray>& names = ctx.state().libraryNames;
    const int page = at(frame, 6);
    if (page < 1 || frame.size() != kLibraryPageLength)
        return;
    // Page 1 carries the total and starts a new list of empty names, at most 20, so the old names
    // are gone as soon as it arrives. Later pages keep the list's size, which is why page 1 has to
    // come first.
    if (page == 1)
        names.assign(static_cast<std::size_t>(std::min<int>(at(frame, 7), kLibrarySlots)), QByteArray());
    for (int i = 0; i < kNamesPerPage; ++i) {
        const int slot = (page - 1) * kNamesPerPage + i;
        // Slots past the announced total are ignored. With a total of 12, page 3 covers slots 10
        // to 14 but stores only 10 and 11.
        if (slot >= static_cast<int>(names.size()))
            break;
        const int entry = 8 + i * kLibraryEntryLength;
        // Clipping to 32 keeps a larger length byte from reading into the next entry.
        const int length = std::min<int>(at(frame, entry), kLibraryNameMax);
        names[static_cast<std::size_t>(slot)] = frame.mid(entry + 1, length);
    }
    ctx.markChanged();
}

void onLibrary(const Unit& in, ControllerContext& ctx)
{
    switch (at(in.bytes, 5)) {
    case kRead:
        answerLibraryPages(ctx);
        break;
    case kWrite:
        storeLibraryPage(in.bytes, ctx);
        break;
    case kLibrarySave: {
        // Nothing is left to store at this point, as each page went into the state when it came;
        // the PC only gets its confirmation.
        QByteArray reply = wire::replyFrame(kPatch, ctx.model(), kLibrary, 12);
        wire::put(reply, 5, kLibrarySave);
        ctx.answerFrame(reply);
        break;
    }
    case kDeleteAll:
        ctx.state().libraryNames.clear();
        ctx.markChanged();
        break;
    default:
        break;
    }
}

// Read only: an action other than read, or a block outside 1 to 30, gets no answer.
void onChannelData(const Unit& in, ControllerContext& ctx)
{
    const int block = at(in.bytes, 6);
    if (at(in.bytes, 5) != kRead || block < 1 || block > kGroupCount)
        return;
    QByteArray reply = wire::replyFrame(kPatch, ctx.model(), kChannelData, 46);
    wire::put(reply, 6, static_cast<std::uint8_t>(block));
    const QByteArray data = ctx.state().record(QStringLiteral("channel-data/%1").arg(block));
    // Both sides of the replacement have the same length, at most 32, so a short or missing record
    // leaves the 46-byte frame at its size.
    reply.replace(8, std::min<int>(kChannelBlockLength, static_cast<int>(data.size())),
                  data.left(kChannelBlockLength));
    ctx.answerFrame(reply);
}

void onSceneModule(const Unit& in, ControllerContext& ctx)
{
    const int number = at(in.bytes, 6);
    if (number < 1 || number > kGroupCount)
        return;
    QByteArray values = ctx.state().record(QStringLiteral("scene-module/%1").arg(number));
    // Exactly eight values are needed to fill bytes 7 to 14; a record of another length gives way
    // to the defaults.
    if (values.size() != 8)
        values = QByteArray::fromHex("0102020302010101");
    QByteArray reply = wire::replyFrame(kEffect, ctx.model(), kSceneModule, 20);
    wire::put(reply, 6, static_cast<std::uint8_t>(number));
    reply.replace(7, 8, values);
    ctx.answerFrame(reply);
}

// Answers one page of names in a single large packet built by hand. Table 0x80 holds the motion
// names and 0x81 the colour names, each with 4 pages of 30.
void onFigureNames(const Unit& in, ControllerContext& ctx)
{
    const std::uint8_t table = at(in.bytes, 6);
    const int page = at(in.bytes, 7);
    if ((table != 0x80 && table != 0x81) || page < 1 || page > kFigurePages)
        return;
    const QString family = table == 0x80 ? QStringLiteral("figure-name/motion/") : QStringLiteral("figure-name/colour/");
    QByteArray packet(wire::kNamePacketLength, '\0');
    const std::uint8_t header[] = {0xAA, 0xF6, 0xF7, 0xAA};
    for (int i = 0; i < 4; ++i)
        wire::put(packet, i, header[i]);
    wire::putBe16(packet, 4, wire::kNamePacketLength);
    wire::put(packet, 6, kEffect);
    wire::put(packet, 7, table);
    wire::put(packet, 8, kFigureNames);
    wire::put(packet, 12, static_cast<std::uint8_t>(page));
    for (int i = 0; i < kFigureNamesPerPage; ++i) {
        // Keys run on across the pages: page 2 starts at 31 and page 4 ends at 120.
        const int key = (page - 1) * kFigureNamesPerPage + i + 1;
        const QByteArray name = ctx.state().record(family + QString::number(key)).left(kFigureNameMax);
        // A name without a record gets length 0 but keeps its 17 bytes, so an entry's place
        // depends only on its position. The last one ends at byte 522.
        const int entry = 13 + i * kFigureNameEntry;
        wire::put(packet, entry, static_cast<std::uint8_t>(name.size()));
        packet.replace(entry + 1, name.size(), name);
    }
    // Taken once the header and all entries are in place, since a byte changed afterwards would no
    // longer match it.
    wire::put(packet, wire::kPacketChecksumOffset,
              controller_protocol::checksum(packet, wire::kPacketChecksumOffset));
    wire::put(packet, 524, 0x88);
    wire::put(packet, 525, 0x89);
    ctx.answer(packet);
}

}  // namespace

// Finds the lamps of a group and the library slot they use. An out-of-range group returns the
// result as first made. A lamp counts by its bit in the group record alone, even if it has no lamp
// record of its own.
GroupFixtures groupFixtures(const ControllerState& state, int group)
{
    GroupFixtures fixtures;
    if (group < 1 || group > kGroupCount)
        return fixtures;
    const QByteArray groupRecord = state.record(recordName(kGroups, group));
    for (int lamp = 1; lamp <= kLampCount; ++lamp) {
        // The highest bit comes first: lamp 1 is bit 7 of byte 10, lamp 8 is bit 0 of it, and lamp
        // 10 is bit 6 of byte 11.
        const int bit = 7 - (lamp - 1) % 8;
        if (!((at(groupRecord, kGroupLampBitmap + (lamp - 1) / 8) >> bit) & 1))
            continue;
        ++fixtures.fixtureCount;
        const QByteArray lampRecord = state.record(recordName(kLamps, lamp));
        const int slot = at(lampRecord, kLampLibrarySlot);
        // The first lamp with a slot from 1 to 20 settles both slot and channel count for the
        // group. Later lamps only add to the fixture count, even if their slot differs.
        if (fixtures.librarySlot == 0 && slot >= 1 && slot <= kLibrarySlots) {
            fixtures.librarySlot = slot;
            fixtures.channelCount = at(lampRecord, kLampChannelCount);
        }
    }
    return fixtures;
}

// The two numbered tables share a handler, so each lambda only picks its table. Scene modules and
// figure names are registered under command 0x61, the rest under 0x60.
void installTableModule(CommandRegistry& registry)
{
    registry.onCommand(kPatch, kLamp, [](const Unit& in, ControllerContext& ctx) { onNumberedTable(kLamps, in, ctx); });
    registry.onCommand(kPatch, kGroup, [](const Unit& in, ControllerContext& ctx) { onNumberedTable(kGroups, in, ctx); });
    registry.onCommand(kPatch, kLibrary, onLibrary);
    registry.onCommand(kPatch, kChannelData, onChannelData);
    registry.onCommand(kPatch, kRefresh, [](const Unit&, ControllerContext& ctx) {
        ctx.answerFrame(wire::replyFrame(kPatch, ctx.model(), kRefresh, 20));
    });
    registry.onCommand(kEffect, kSceneModule, onSceneModule);
    registry.onCommand(kEffect, kFigureNames, onFigureNames);
}

}  // namespace roomsim
