/*
 * Serves sound programs 1 to 10 over command 0x62: step records, play orders, the slice list,
 * slice flags and settings. An edit loads the whole program from its file, changes the part the
 * frame names and stores it again, so the other parts survive. Reads start from reply, and step
 * answers also take lamp data from groupFixtures, which is not part of the program. onStepRecord
 * tells full step frames of 70 bytes from the 30-byte frames that copy or fill. Frames with
 * numbers out of range are ignored without an answer.
 */
#include "sim/sound/sound_module.h"

#include "sim/core/command_registry.h"
#include "sim/core/wire.h"
#include "sim/protocol/table_module.h"
#include "sim/sound/sound_program_image.h"

#include <algorithm>
#include <vector>

namespace roomsim {

using wire::at;
namespace img = sound_image;

namespace {

constexpr std::uint8_t kSound = 0x62;
constexpr std::uint8_t kSystem = 0x64;
// A sub-command sent under kSystem; the two values just happen to be equal.
constexpr std::uint8_t kCopyFinished = 0x64;
constexpr int kSoundFile = 33;
constexpr int kPrograms = 10;

constexpr std::uint8_t kStepRecord = 0x0B;  // also set-all and copies
constexpr std::uint8_t kOrder = 0x0C;
constexpr std::uint8_t kSliceList = 0x0D;
constexpr std::uint8_t kSliceFlags = 0x0E;
constexpr std::uint8_t kSettings = 0x10;

// The action is byte 5. The previews belong to the settings command, while 4 to 7 are accepted
// only in the 30-byte step frames.
constexpr std::uint8_t kRead = 0;
constexpr std::uint8_t kWrite = 1;
constexpr std::uint8_t kPreviewStart = 2;
constexpr std::uint8_t kPreviewStop = 3;
constexpr std::uint8_t kCopy = 4;
constexpr std::uint8_t kSetLamp = 5;
constexpr std::uint8_t kSetAllLamps = 6;
constexpr std::uint8_t kSetControlled = 7;

constexpr int kActionByte = 5;
constexpr int kProgramByte = 7;

constexpr int kStepLength = 70;
constexpr int kShortLength = 30;
constexpr int kListLength = 64;
constexpr int kFlagsLength = 95;
constexpr int kSettingsLength = 32;

// Step frame positions.
constexpr int kSlotByte = 6;
constexpr int kGroupByte = 8;
constexpr int kSliceByte = 9;
constexpr int kLampByte = 10;
constexpr int kLampCountByte = 11;
constexpr int kStepByte = 12;
constexpr int kChannelCountByte = 13;
constexpr int kTotalByte = 15;
constexpr int kBodyFirst = 16;  // the stored body runs to byte 64
constexpr int kControlledFirst = 16;
constexpr int kOnTimeModeByte = 24;
constexpr int kMultiLampByte = 30;
// Channel k has its value at byte 32 + k, so the last body byte, 64, is that of channel 32.
constexpr int kValuesFirst = 33;

// Slice list: count, first start, the lengths (16-bit little-endian seconds).
constexpr int kSliceCountByte = 9;
constexpr int kFirstStartByte = 10;
constexpr int kLengthsFirst = 12;
constexpr int kFlagsFirst = 10;
constexpr int kOrderSliceByte = 8;
constexpr int kOrderFirst = 10;

// Settings.
constexpr int kDelayByte = 9;
constexpr int kSkipByte = 11;
constexpr int kFrameCountByte = 13;

// Copy selectors: program, group, slice, lamp, step.
constexpr int kCopySource = 10;
// Each selector takes five bytes, the source 10 to 14 and the target 15 to 19, with the lamp at
// offset 3 and the step at offset 4.
constexpr int kCopyTarget = 15;
constexpr std::uint8_t kEvery = 0xFF;

bool within(int value, int most)
{
    // Numbers in these frames count from 1, so 0 fails the test and can stand for "none".
    return value >= 1 && value <= most;
}

img::Program load(ControllerContext& ctx, int program)
{
    // Uses find and not indexing, so reading a program nobody has written doesn't create a file
    // for it; the caller gets a default Program.
    const auto found = ctx.state().files.find({kSoundFile, program});
    return found == ctx.state().files.end() ? img::Program{} : img::parse(found->second);
}

void store(ControllerContext& ctx, int program, const img::Program& image)
{
    // Replaces the complete file, so the image passed in has to come from load or hold everything
    // worth keeping.
    ctx.state().files[{kSoundFile, program}] = img::serialize(image);
    ctx.markChanged();
}

QByteArray reply(ControllerContext& ctx, std::uint8_t sub, int length, int program)
{
    QByteArray frame = wire::replyFrame(kSound, ctx.model(), sub, length);
    wire::put(frame, kActionByte, kRead);
    wire::put(frame, kProgramByte, std::uint8_t(program));
    return frame;
}

int le16(const QByteArray& bytes, int i)
{
    // Low byte first: 2C 01 is 300.
    return at(bytes, i) | (at(bytes, i + 1) << 8);
}

void putLe16(QByteArray& bytes, int i, int value)
{
    wire::put(bytes, i, std::uint8_t(value & 0xFF));
    wire::put(bytes, i + 1, std::uint8_t((value >> 8) & 0xFF));
}

// The program named in byte 7; 0 when it names none.
int programOf(const Unit& in)
{
    const int program = at(in.bytes, kProgramByte);
    return within(program, kPrograms) ? program : 0;
}

void onSliceList(const Unit& in, ControllerContext& ctx)
{
    const int program = programOf(in);
    if (!program)
        return;
    const std::uint8_t action = at(in.bytes, kActionByte);
    if (action == kWrite) {
        img::Program image = load(ctx, program);
        // The count byte can say up to 255; the cap keeps the list within the slices a program
        // has.
        const int count = std::min<int>(at(in.bytes, kSliceCountByte), img::kSlices);
        image.firstStart = le16(in.bytes, kFirstStartByte);
        image.lengths.clear();
        // Length i sits at 12 + 2 * i, so the third one is read from bytes 16 and 17.
        for (int i = 0; i < count; ++i)
            image.lengths.push_back(le16(in.bytes, kLengthsFirst + 2 * i));
        store(ctx, program, image);
    } else if (action == kRead) {
        const img::Program image = load(ctx, program);
        QByteArray answer = reply(ctx, kSliceList, kListLength, program);
        wire::put(answer, kSliceCountByte, std::uint8_t(image.lengths.size()));
        putLe16(answer, kFirstStartByte, image.firstStart);
        for (size_t i = 0; i < image.lengths.size(); ++i)
            putLe16(answer, kLengthsFirst + 2 * int(i), image.lengths[i]);
        ctx.answerFrame(answer);
    }
}

void onSliceFlags(const Unit& in, ControllerContext& ctx)
{
    const int program = programOf(in);
    if (!program)
        return;
    const std::uint8_t action = at(in.bytes, kActionByte);
    if (action == kWrite) {
        img::Program image = load(ctx, program);
        for (int i = 0; i < img::kFlagBytes; ++i)
            image.flags[i] = at(in.bytes, kFlagsFirst + i);
        store(ctx, program, image);
    } else if (action == kRead) {
        const img::Program image = load(ctx, program);
        QByteArray answer = reply(ctx, kSliceFlags, kFlagsLength, program);
        // The fixed number of slices, unlike the slice list, where the same byte gives the number
        // of lengths stored.
        wire::put(answer, kSliceCountByte, img::kSlices);
        for (int i = 0; i < img::kFlagBytes; ++i)
            wire::put(answer, kFlagsFirst + i, image.flags[i]);
        ctx.answerFrame(answer);
    }
}

void onOrder(const Unit& in, ControllerContext& ctx)
{
    const int program = programOf(in);
    // Slices count from 1 in the frame and from 0 in image.orders, so the range check below must
    // pass before the index is used.
    const int slice = at(in.bytes, kOrderSliceByte);
    if (!program || !within(slice, img::kSlices))
        return;
    const std::uint8_t action = at(in.bytes, kActionByte);
    if (action == kWrite) {
        img::Program image = load(ctx, program);
        // mid cuts a long frame and leftJustified pads a short one with zeros, so a stored order
        // has exactly kOrderBytes bytes.
        image.orders[slice - 1] = in.bytes.mid(kOrderFirst, img::kOrderBytes).leftJustified(img::kOrderBytes, '\0');
        store(ctx, program, image);
    } else if (action == kRead) {
        const img::Program image = load(ctx, program);
        QByteArray answer = reply(ctx, kOrder, kListLength, program);
        wire::put(answer, 6, 1);
        wire::put(answer, kOrderSliceByte, std::uint8_t(slice));
        wire::put(answer, 9, 10);
        const QByteArray& order = image.orders[slice - 1];
        for (int i = 0; i < order.size(); ++i)
            wire::put(answer, kOrderFirst + i, std::uint8_t(order[i]));
        ctx.answerFrame(answer);
    }
}

void onSettings(const Unit& in, ControllerContext& ctx)
{
    const int program = programOf(in);
    if (!program)
        return;
    switch (at(in.bytes, kActionByte)) {
    case kRead: {
        const img::Program image = load(ctx, program);
        QByteArray answer = reply(ctx, kSettings, kSettingsLength, program);
        putLe16(answer, kDelayByte, image.returnDelay);
        wire::put(answer, kSkipByte, image.skipAcceleration);
        wire::put(answer, kFrameCountByte, image.frameCount);
        ctx.answerFrame(answer);
        break;
    }
    case kWrite: {
        img::Program image = load(ctx, program);
        // All three fields are taken as sent, zeros included; a client changing one of them must
        // send the other two again.
        image.returnDelay = le16(in.bytes, kDelayByte);
        image.skipAcceleration = at(in.bytes, kSkipByte);
        image.frameCount = at(in.bytes, kFrameCountByte);
        store(ctx, program, image);
        break;
    }
    case kPreviewStart:
    case kPreviewStop:
        // One record serves all programs: starting program 4 stores 4, and a stop stores 0
        // whichever program it names. The stop still needs a valid program number to get past the
        // check above.
        ctx.state().records[QStringLiteral("sound-preview")] =
            QByteArray(1, char(at(in.bytes, kActionByte) == kPreviewStart ? program : 0));
        ctx.markChanged();
        break;
    default:
        break;
    }
}

// Raw numbers from a frame, not yet checked. isSlice or isStep has to accept them before they
// serve as a file or step key.
struct StepPlace {
    int program = 0;
    int group = 0;
    int slice = 0;
    int lamp = 0;
    int step = 0;
};

StepPlace stepPlaceOf(const QByteArray& bytes)
{
    return {at(bytes, kProgramByte), at(bytes, kGroupByte), at(bytes, kSliceByte), at(bytes, kLampByte),
            at(bytes, kStepByte)};
}

bool isSlice(const StepPlace& p)
{
    // Lamp and step are left out, because a copy takes them from its selectors and setAll checks
    // them itself.
    return within(p.program, kPrograms) && within(p.group, img::kGroups) && within(p.slice, img::kSlices);
}

bool isStep(const StepPlace& p)
{
    return isSlice(p) && within(p.lamp, img::kLamps) && within(p.step, img::kSteps);
}

img::StepKey stepKey(const StepPlace& p)
{
    // The program number is not in the key, since each loaded Program has its own steps map.
    return {p.group, p.slice, p.lamp, p.step};
}

QByteArray storedBody(const img::Program& image, const img::StepKey& key)
{
    const auto found = image.steps.find(key);
    // A step nobody has written reads as zeros of full length, so callers can index the body
    // without a size check.
    return found == image.steps.end() ? QByteArray(img::kStepBytes, '\0') : found->second;
}

int usableChannels(ControllerContext& ctx, int group)
{
    const int count = groupFixtures(ctx.state(), group).channelCount;
    // A group without lamp data reports 0 channels. It then counts as having all of them, so
    // filling works before the lamps are set up.
    return count >= 1 ? std::min(count, img::kChannels) : img::kChannels;
}

void readStep(const StepPlace& p, ControllerContext& ctx)
{
    const img::Program image = load(ctx, p.program);
    const GroupFixtures fixtures = groupFixtures(ctx.state(), p.group);
    const auto fieldsFound = image.sliceFields.find({p.group, p.slice});
    // find keeps the read free of side effects; a slice without stored fields shows the defaults.
    const img::SliceFields fields = fieldsFound == image.sliceFields.end() ? img::SliceFields{} : fieldsFound->second;

    QByteArray answer = reply(ctx, kStepRecord, kStepLength, p.program);
    const QByteArray body = storedBody(image, stepKey(p));
    // The body must go in first. Bytes 24 and 30 lie inside it but belong to the whole slice, so
    // they are overwritten from SliceFields below; otherwise a step stored earlier would show the
    // mode the slice had then.
    for (int i = 0; i < img::kStepBytes; ++i)
        wire::put(answer, kBodyFirst + i, std::uint8_t(body[i]));
    // Slot, lamp count and channel count come from the stored lamp tables, and are 0 as long as
    // the group has no lamps.
    wire::put(answer, kSlotByte, std::uint8_t(fixtures.librarySlot));
    wire::put(answer, kGroupByte, std::uint8_t(p.group));
    wire::put(answer, kSliceByte, std::uint8_t(p.slice));
    wire::put(answer, kLampByte, std::uint8_t(p.lamp));
    wire::put(answer, kLampCountByte, std::uint8_t(fixtures.fixtureCount));
    wire::put(answer, kStepByte, std::uint8_t(p.step));
    wire::put(answer, kChannelCountByte, std::uint8_t(std::min(fixtures.channelCount, img::kChannels)));
    wire::put(answer, kTotalByte, fields.totalSteps);
    wire::put(answer, kOnTimeModeByte, fields.onTimeMode);
    wire::put(answer, kMultiLampByte, fields.multiLamp);
    ctx.answerFrame(answer);
}

void writeStep(const Unit& in, const StepPlace& p, ControllerContext& ctx)
{
    img::Program image = load(ctx, p.program);
    // Shared by all lamps and steps of this group and slice, so writing one step can change what
    // the others report. Indexing creates the entry with defaults on the first write.
    img::SliceFields& fields = image.sliceFields[{p.group, p.slice}];
    const int total = at(in.bytes, kTotalByte);
    // Zero or too large a total keeps the stored one.
    if (within(total, img::kSteps))
        fields.totalSteps = std::uint8_t(total);
    const int onTimeMode = at(in.bytes, kOnTimeModeByte);
    if (onTimeMode == 1 || onTimeMode == 2)
        fields.onTimeMode = std::uint8_t(onTimeMode);
    const int multiLamp = at(in.bytes, kMultiLampByte);
    // Zero is a valid value here and gets stored, whereas a zero total or on-time mode leaves the
    // old value.
    if (multiLamp <= 1)
        fields.multiLamp = std::uint8_t(multiLamp);
    image.steps[stepKey(p)] = in.bytes.mid(kBodyFirst, img::kStepBytes).leftJustified(img::kStepBytes, '\0');
    store(ctx, p.program, image);
}

// Clear or fill (operations 5 and 6) the channel values, or set or invert (7) the controlled
// bits, of the shown step. Step 0 (none chosen in the editor) changes nothing.
void setAll(const Unit& in, const StepPlace& p, ControllerContext& ctx)
{
    const std::uint8_t action = at(in.bytes, kActionByte);
    // Byte 6 carries the value to fill with, or for kSetControlled the choice between setting and
    // inverting; in a step answer the same byte is the library slot.
    const std::uint8_t value = at(in.bytes, kSlotByte);
    if (!within(p.step, img::kSteps))
        return;
    std::vector<int> lamps;
    if (action == kSetAllLamps) {
        // Lamps 1 up to the count in byte 11 are filled and the lamp byte is not looked at. A
        // count of 0 leaves the list empty and nothing is stored.
        for (int lamp = 1; lamp <= std::min<int>(at(in.bytes, kLampCountByte), img::kLamps); ++lamp)
            lamps.push_back(lamp);
    } else if (within(p.lamp, img::kLamps)) {
        lamps.push_back(p.lamp);
    }
    if (lamps.empty())
        return;
    const int channels = usableChannels(ctx, p.group);
    img::Program image = load(ctx, p.program);
    for (int lamp : lamps) {
        const img::StepKey key{p.group, p.slice, lamp, p.step};
        // Starts from the stored body, so the bytes outside the edited channels stay. A step that
        // did not exist starts from zeros and exists afterwards.
        QByteArray body = storedBody(image, key);
        for (int k = 1; k <= channels; ++k) {
            if (action == kSetControlled) {
                // One bit per channel, highest bit first: channel 10 gives byte 9 / 8 = 1 and bit
                // 0x80 >> 1 = 0x40, which is byte 17 of the frame.
                const int byte = kControlledFirst - kBodyFirst + (k - 1) / 8;
                const char bit = char(0x80 >> ((k - 1) % 8));
                // FF sets the bit. Any other value flips it, so sending the same frame twice
                // restores the old state.
                body[byte] = value == 0xFF ? char(body[byte] | bit) : char(body[byte] ^ bit);
            } else {
                // Channel 1 lands at body index 17, which is byte 33 of the frame.
                body[kValuesFirst - kBodyFirst + k - 1] = char(value);
            }
        }
        image.steps[key] = body;
    }
    // Stored once after the loop, so all lamps change together.
    store(ctx, p.program, image);
}

// Lamp or step numbers a selector byte stands for; FF on both sides pairs every one.
std::vector<std::pair<int, int>> pairs(std::uint8_t from, std::uint8_t to, int most)
{
    std::vector<std::pair<int, int>> result;
    // FF has this meaning only when both sides have it; on one side alone it is checked like any
    // other number. An empty result tells the caller to drop the copy.
    if (from == kEvery && to == kEvery) {
        for (int n = 1; n <= most; ++n)
            result.emplace_back(n, n);
    } else if (within(from, most) && within(to, most)) {
        result.emplace_back(from, to);
    }
    return result;
}

void copySteps(const Unit& in, ControllerContext& ctx)
{
    const QByteArray& b = in.bytes;
    const StepPlace from{at(b, kCopySource), at(b, kCopySource + 1), at(b, kCopySource + 2), 0, 0};
    const StepPlace to{at(b, kCopyTarget), at(b, kCopyTarget + 1), at(b, kCopyTarget + 2), 0, 0};
    // Both ends must name a valid program, group and slice; the zeros for lamp and step above are
    // placeholders that isSlice doesn't look at.
    if (!isSlice(from) || !isSlice(to))
        return;
    const auto lamps = pairs(at(b, kCopySource + 3), at(b, kCopyTarget + 3), img::kLamps);
    const auto steps = pairs(at(b, kCopySource + 4), at(b, kCopyTarget + 4), img::kSteps);
    if (lamps.empty() || steps.empty())
        return;
    // Steps are read from source and written to target, two separate objects even within one
    // program, so a step written by this copy is not picked up again as a source. The target
    // starts from its full program to keep all other steps.
    const img::Program source = load(ctx, from.program);
    img::Program target = from.program == to.program ? source : load(ctx, to.program);
    for (const auto& [lampFrom, lampTo] : lamps) {
        for (const auto& [stepFrom, stepTo] : steps) {
            const auto found = source.steps.find({from.group, from.slice, lampFrom, stepFrom});
            const img::StepKey key{to.group, to.slice, lampTo, stepTo};
            // An unwritten source step erases the target step, so both read as zeros afterwards.
            // Slice fields such as the total are not copied; the target slice keeps its own.
            if (found == source.steps.end())
                target.steps.erase(key);
            else
                target.steps[key] = found->second;
        }
    }
    store(ctx, to.program, target);
}

// A program copy names no group: FF from byte 11 on in each selector.
void copyProgram(const Unit& in, ControllerContext& ctx)
{
    const int from = at(in.bytes, kCopySource);
    const int to = at(in.bytes, kCopyTarget);
    if (!within(from, kPrograms) || !within(to, kPrograms))
        return;
    // Everything in the target is replaced, slice list, orders and settings included. Copying a
    // program nobody has written therefore resets the target to defaults.
    store(ctx, to, load(ctx, from));
    // Only a program copy is confirmed, under the system command and not under kSound; step copies
    // and fills get no answer.
    ctx.answerFrame(wire::replyFrame(kSystem, ctx.model(), kCopyFinished, 20));
}

void onStepRecord(const Unit& in, ControllerContext& ctx)
{
    const std::uint8_t action = at(in.bytes, kActionByte);
    const StepPlace place = stepPlaceOf(in.bytes);
    // The length is tested before the action because the two frame kinds place their fields
    // differently. A full frame must name a valid lamp and step.
    if (in.bytes.size() == kStepLength) {
        if (!isStep(place))
            return;
        if (action == kRead)
            readStep(place, ctx);
        else if (action == kWrite)
            writeStep(in, place, ctx);
        return;
    }
    if (in.bytes.size() != kShortLength)
        return;
    if (action == kCopy) {
        // Byte 11 is the source group in a step copy. FF there marks a program copy and must be
        // tested first, as copySteps would reject it as a group.
        if (at(in.bytes, kCopySource + 1) == kEvery)
            copyProgram(in, ctx);
        else
            copySteps(in, ctx);
    } else if ((action == kSetLamp || action == kSetAllLamps || action == kSetControlled) && isSlice(place)) {
        // Program, group and slice are checked by now; setAll checks the step and lamp itself.
        setAll(in, place, ctx);
    }
}

}  // namespace

void installSoundModule(CommandRegistry& registry)
{
    // The handlers are plain functions without state of their own. All they change lives in the
    // controller state, so no power-up hook is needed.
    registry.onCommand(kSound, kStepRecord, onStepRecord);
    registry.onCommand(kSound, kOrder, onOrder);
    registry.onCommand(kSound, kSliceList, onSliceList);
    registry.onCommand(kSound, kSliceFlags, onSliceFlags);
    registry.onCommand(kSound, kSettings, onSettings);
}

}  // namespace roomsim
