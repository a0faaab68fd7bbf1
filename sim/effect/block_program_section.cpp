/*
 * Reads and writes the scene programs that follow the fixed-size part of an effect file.
 * programsOf() turns the section into a map, callers edit the map, and withPrograms() writes the
 * whole section again. Entries carry no length of their own: both directions derive it from the
 * sub-command through the record table, so a changed length there changes how stored files are
 * read.
 */
#include "sim/effect/block_program_section.h"

#include "sim/effect/effect_program_image.h"

namespace roomsim::block_programs {

namespace {

constexpr char kFirstTag[] = {'B', 'P', 'R', '1'};  // entries: group, block, sub-command
constexpr char kTag[] = {'B', 'P', 'R', '2'};       // entries: group, block, sub-command, step
constexpr int kTagLength = int(sizeof kTag);
constexpr int kFixedSize = effect_image::kSize;

std::uint8_t byteAt(const QByteArray& bytes, int index)
{
    return static_cast<std::uint8_t>(bytes[index]);
}

}  // namespace

int recordLength(std::uint8_t sub)
{
    for (const RecordKind& kind : kRecordKinds)
        if (kind.sub == sub)
            return kind.length;
    return 0;
}

int bodyLength(std::uint8_t sub)
{
    // A 32-byte frame keeps 32 - 12 - 1 = 19 bytes. The test spares an unknown sub-command a
    // length of -13.
    return isProgramSub(sub) ? recordLength(sub) - kFirstField - 1 : 0;
}

bool isProgramSub(std::uint8_t sub)
{
    return recordLength(sub) > 0;
}

int stepOf(std::uint8_t sub, int stepByte)
{
    if (sub != kManualSub)
        return 0;
    return stepByte >= 1 && stepByte <= kSteps ? stepByte : 1;
}

bool isBlockAddress(int group, int block)
{
    return group >= 1 && group <= effect_image::kGroups && block >= 1 && block <= effect_image::kBlocks;
}

Programs programsOf(const QByteArray& file)
{
    Programs programs;
    if (file.size() < kFixedSize + kTagLength)
        return programs;
    const QByteArray tag = file.mid(kFixedSize, kTagLength);
    const bool withSteps = tag == QByteArray(kTag, kTagLength);
    if (!withSteps && tag != QByteArray(kFirstTag, kTagLength))
        return programs;
    const int head = withSteps ? 4 : 3;
    int pos = kFixedSize + kTagLength;
    while (pos + head <= file.size()) {
        const std::uint8_t sub = byteAt(file, pos + 2);
        const Key key{byteAt(file, pos), byteAt(file, pos + 1), sub, stepOf(sub, withSteps ? byteAt(file, pos + 3) : 1)};
        const int length = bodyLength(key.sub);
        // Without a valid length the next entry can't be located, so reading ends here. A dimming
        // record takes 4 + 19 = 23 bytes with steps, 22 without.
        if (length == 0 || !isBlockAddress(key.group, key.block) || pos + head + length > file.size())
            break;
        programs[key] = file.mid(pos + head, length);
        pos += head + length;
    }
    return programs;
}

QByteArray withPrograms(const QByteArray& file, const Programs& programs)
{
    QByteArray out = file.left(kFixedSize);
    // A short or empty file is filled up so that the tag lands where programsOf() looks for it.
    if (out.size() < kFixedSize)
        out.append(QByteArray(kFixedSize - out.size(), '\0'));
    if (programs.empty())
        return out;
    // Written with steps even when read without, which converts a first-layout section.
    out.append(kTag, kTagLength);
    for (const auto& [key, body] : programs) {
        out.append(char(key.group));
        out.append(char(key.block));
        out.append(char(key.sub));
        out.append(char(key.step));
        out.append(body.left(bodyLength(key.sub)).leftJustified(bodyLength(key.sub), '\0'));
    }
    return out;
}

void copyBlock(const Programs& from, Slot source, Programs& to, Slot target)
{
    // Collected before the erase, which would remove the source records when both maps and both
    // slots are the same.
    Programs copied;
    for (const auto& [key, body] : from)
        if (key.group == source.group && key.block == source.block)
            copied[Key{target.group, target.block, key.sub, key.step}] = body;
    std::erase_if(to, [&](const auto& entry) {
        return entry.first.group == target.group && entry.first.block == target.block;
    });
    // merge() leaves existing keys as they are, so the target's old records must be gone by now.
    to.merge(copied);
}

}  // namespace roomsim::block_programs
