/*
 * Packs a lamp group into its frame and reads it back. The four builders share groupCommand for
 * the common fields, and groupWrite adds the lamp bitmap and the name. groupAsSent sends a write
 * straight through decodeGroup, so both directions must change together.
 */
#include "vantor/model/group_codec.h"

#include "vantor/link/command_frame.h"
#include "vantor/model/record_names.h"

namespace {
constexpr std::uint8_t kRead = 0x00;
constexpr std::uint8_t kWrite = 0x01;
constexpr std::uint8_t kDeleteOne = 0xF1;
constexpr std::uint8_t kDeleteAll = 0xFF;

// Reads and deletes carry "enabled" as 1.
CommandFrame groupCommand(std::uint8_t modelCode, std::uint8_t action, int number, bool enabled = true)
{
    using namespace group_frame;
    CommandFrame frame(kLength, kCommand, modelCode, kSubCommand);
    // The parameters action and enabled hide the fields of the same name, so those two need the
    // namespace in front.
    frame.set(group_frame::action.offset, action);
    frame.set(one.offset, 1);
    frame.set(groupNo.offset, std::uint8_t(number));
    frame.set(group_frame::enabled.offset, enabled ? 1 : 0);
    return frame;
}
}  // namespace

std::optional<GroupValues> decodeGroup(const QByteArray& frame)
{
    using namespace group_frame;
    if (frame.size() < kLength)
        return std::nullopt;
    GroupValues group;
    group.groupNo = int(readField(frame, groupNo));
    // Any value other than 1 reads as disabled.
    group.enabled = readField(frame, enabled) == 1;
    for (int k = 1; k <= kBitmapLamps; ++k) {
        const std::uint8_t byte = std::uint8_t(frame.at(kBitmapOffset + (k - 1) / 8));
        if (byte & (0x80u >> ((k - 1) % 8)))
            group.lamps.insert(k);
    }
    group.name = record_names::read(frame, nameLength.offset, kNameOffset, kNameBytes);
    return group;
}

QByteArray groupBitmap(const std::set<int>& lamps)
{
    using namespace group_frame;
    QByteArray bitmap(kBitmapBytes, '\0');
    for (int k : lamps) {
        // Numbers outside 1 to 56 have no bit; without this test the index would leave the seven
        // bytes.
        if (k < 1 || k > kBitmapLamps)
            continue;
        // Lamp 10 gives byte 9 / 8 = 1 and mask 0x80 >> 1 = 0x40; lamp 56 is the lowest bit of
        // byte 6.
        bitmap[(k - 1) / 8] = char(std::uint8_t(bitmap[(k - 1) / 8]) | (0x80u >> ((k - 1) % 8)));
    }
    return bitmap;
}

QByteArray groupReadRequest(std::uint8_t modelCode, int number) { return groupCommand(modelCode, kRead, number).finish(); }

QByteArray groupWrite(std::uint8_t modelCode, const GroupValues& group)
{
    using namespace group_frame;
    CommandFrame frame = groupCommand(modelCode, kWrite, group.groupNo, group.enabled);
    frame.setBytes(kBitmapOffset, groupBitmap(group.lamps));
    record_names::write(frame, nameLength.offset, kNameOffset, kNameBytes, group.name);
    return frame.finish();
}

QByteArray groupDeleteOne(std::uint8_t modelCode, int number) { return groupCommand(modelCode, kDeleteOne, number).finish(); }

QByteArray groupDeleteAll(std::uint8_t modelCode) { return groupCommand(modelCode, kDeleteAll, 0).finish(); }

GroupValues groupAsSent(const GroupValues& group)
{
    // The model code can be 0 because decodeGroup does not read it. The dereference relies on
    // finish() giving all kLength bytes, since a shorter frame decodes to nullopt.
    return *decodeGroup(groupWrite(0, group));
}
