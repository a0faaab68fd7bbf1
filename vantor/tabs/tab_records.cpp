/*
 * Describes each tab's record as a table of fields with offset, range and initial value, and does
 * all reading and writing of records through those tables. A sub-command picks its layout; valueOf
 * and set then work on a record's bytes, and frame turns a record into a write with a new header,
 * address and checksum. Records and frames share the same offsets, so a field moved in a table
 * moves for answers and writes alike. A value outside its range is never handed out by valueOf nor
 * sent by frame.
 */
#include "vantor/tabs/tab_records.h"

#include "common/controller_protocol.h"

#include <algorithm>
#include <map>

namespace tab_records {

namespace {

constexpr std::uint8_t kEffectCommand = 0x61;
constexpr int kActionByte = 5;
// Positions of mode, group and block in the frame; the custom points carry them one byte earlier
// than the tabs.
constexpr AddressBytes kTabAddress{7, 8, 9};
constexpr AddressBytes kPointsAddress{6, 7, 8};

Field byteAt(int offset)
{
    return Field{offset, 1};
}

// Low byte first: a time difference of 300 (0x012C) at offset 21 puts 0x2C in byte 21 and 0x01 in
// byte 22.
Field le16At(int offset)
{
    return Field{offset, 2, ByteOrder::Little};
}

// Time difference in tenths of a second.
constexpr int kMostTenths = 600;
constexpr int kMostMilliseconds = 10000;
// Split runs from 1 to 3, so a zeroed byte is not a valid split and the field needs this initial
// value.
constexpr int kSplitNone = 1;

std::vector<FieldLayout> motionFields()
{
    return {
        {Name::Figure, 0, byteAt(12), 0, 255},
        {Name::RunSpeed, 0, byteAt(13), 0, 100},
        {Name::Enable, 0, byteAt(14), 0, 1},
        {Name::Split, 0, byteAt(15), 1, 3, false, -1, kSplitNone},
        {Name::SplitReverse, 0, byteAt(16), 0, 1},
        {Name::XReverse, 0, byteAt(17), 0, 1},
        {Name::XHalfReverse, 0, byteAt(18), 0, 1},
        {Name::YReverse, 0, byteAt(19), 0, 1},
        {Name::YHalfReverse, 0, byteAt(20), 0, 1},
        {Name::TimeDifference, 0, le16At(21), 0, kMostTenths},
    };
}

// Points are numbered from 1, and the index is part of the lookup: PointX with index 0 finds
// nothing.
std::vector<FieldLayout> customPointFields()
{
    return {
        {Name::RunState, 0, byteAt(11), 0, 1},
        {Name::PointX, 1, byteAt(12), 0, 255},
        {Name::PointY, 1, byteAt(13), 0, 255},
        {Name::PointX, 2, byteAt(14), 0, 255},
        {Name::PointY, 2, byteAt(15), 0, 255},
    };
}

// Brightness, shutter and strobe share the sliders' range 0-100; 255 says the box is cleared.
constexpr int kClearedLevel = 255;

std::vector<FieldLayout> dimmingFields()
{
    return {
        {Name::Brightness, 0, byteAt(12), 0, 100, false, kClearedLevel},
        {Name::Shutter, 0, byteAt(13), 0, 100, false, kClearedLevel},
        {Name::Strobe, 0, byteAt(14), 0, 100, false, kClearedLevel},
        {Name::Enable, 0, byteAt(15), 0, 1},
        {Name::DimmingEffect, 0, byteAt(16), 1, 10, false, -1, 1},
        {Name::Fade, 0, byteAt(17), 0, 1},
        {Name::HardCut, 0, byteAt(18), 0, 1},
        {Name::Split, 0, byteAt(19), 1, 3, false, -1, kSplitNone},
        {Name::SplitReverse, 0, byteAt(20), 0, 1},
        {Name::DimmingSpeed, 0, byteAt(21), 0, 100},
        {Name::TimeDifference, 0, le16At(22), 0, kMostTenths},
    };
}

// The colour plate carries two zero bytes before the pattern's fields.
std::vector<FieldLayout> plateOrPatternFields(int shift)
{
    // The shift moves every field together: the time difference lies at bytes 18-19 with shift 0
    // and at 20-21 with shift 2.
    return {
        {Name::Enable, 0, byteAt(12 + shift), 0, 1},
        {Name::PlateEffect, 0, byteAt(13 + shift), 0, 3},
        {Name::Order, 0, byteAt(14 + shift), 1, 2, false, -1, 1},
        {Name::Split, 0, byteAt(15 + shift), 1, 3, false, -1, kSplitNone},
        {Name::SplitReverse, 0, byteAt(16 + shift), 0, 1},
        {Name::SwitchSpeed, 0, byteAt(17 + shift), 0, 100},
        {Name::TimeDifference, 0, le16At(18 + shift), 0, kMostTenths},
    };
}

std::vector<FieldLayout> rgbFields()
{
    return {
        {Name::Red, 0, byteAt(12), 0, 255},
        {Name::Green, 0, byteAt(13), 0, 255},
        {Name::Blue, 0, byteAt(14), 0, 255},
        {Name::GradientType, 0, byteAt(15), 0, 255},
        {Name::Fade, 0, byteAt(16), 0, 1},
        {Name::AutoMask, 0, byteAt(17), 0, 0xE0},
        {Name::GradientSpeed, 0, byteAt(18), 0, 100},
        {Name::Enable, 0, byteAt(19), 0, 1},
        {Name::Split, 0, byteAt(20), 1, 3, false, -1, kSplitNone},
        {Name::SplitReverse, 0, byteAt(21), 0, 1},
        {Name::TimeDifference, 0, le16At(22), 0, kMostTenths},
    };
}

// Each speed takes two bytes although it stops at 100. A channel count above 2 makes valueOf
// return nothing, whereas fixture_enabling reads the raw byte and treats it as 2.
std::vector<FieldLayout> speedFields()
{
    return {
        {Name::Enable, 0, byteAt(12), 0, 1},
        {Name::Speed1, 0, le16At(13), 0, 100},
        {Name::Speed2, 0, le16At(15), 0, 100},
        {Name::SpeedChannels, 0, byteAt(29), 0, 2, true},
    };
}

inline constexpr int kFixedChannels = 7;
inline constexpr int kCustomChannels = 10;

// The groups follow each other without gaps: fixed channels at 13-19, custom at 20-29, colours at
// 30-39, then the fixture's flags at 40-46 and its two counts, which are never written back.
std::vector<FieldLayout> otherFields()
{
    std::vector<FieldLayout> fields{{Name::Enable, 0, byteAt(12), 0, 1}};
    for (int k = 1; k <= kFixedChannels; ++k)
        fields.push_back({Name::Fixed, k, byteAt(12 + k), 0, 255});
    for (int k = 1; k <= kCustomChannels; ++k)
        fields.push_back({Name::Custom, k, byteAt(19 + k), 0, 255});
    for (int k = 1; k <= kCustomChannels; ++k)
        fields.push_back({Name::Colour, k, byteAt(29 + k), 0, 255});
    for (int k = 1; k <= kFixedChannels; ++k)
        fields.push_back({Name::HasFixed, k, byteAt(39 + k), 0, 1, true});
    fields.push_back({Name::CustomCount, 0, byteAt(47), 0, kCustomChannels, true});
    fields.push_back({Name::ColourCount, 0, byteAt(48), 0, kCustomChannels, true});
    return fields;
}

// Bounds the channels as well as the steps; channel values 1 to 32 fill bytes 22 to 53.
inline constexpr int kSteps = 32;

std::vector<FieldLayout> manualFields()
{
    std::vector<FieldLayout> fields{
        {Name::Step, 0, byteAt(12), 1, kSteps, false, -1, 1},
        {Name::TotalSteps, 0, byteAt(13), 1, kSteps, false, -1, 1},
        {Name::ChannelCount, 0, byteAt(14), 0, kSteps, true},
        {Name::ManualState, 0, byteAt(15), 0, 1},
        {Name::TimeDifference, 0, le16At(16), 0, kMostMilliseconds},
        {Name::Split, 0, byteAt(18), 1, 3, false, -1, kSplitNone},
        {Name::SplitReverse, 0, byteAt(19), 0, 1},
        {Name::Duration, 0, le16At(20), 0, kMostMilliseconds},
    };
    for (int k = 1; k <= kSteps; ++k)
        fields.push_back({Name::ChannelValue, k, byteAt(21 + k), 0, 255});
    return fields;
}

// Built on first use and not changed afterwards, so pointers and references to a layout stay valid
// while the program runs.
const std::map<std::uint8_t, Layout>& layouts()
{
    static const std::map<std::uint8_t, Layout> all = [] {
        std::map<std::uint8_t, Layout> m;
        auto add = [&m](std::uint8_t sub, int length, AddressBytes address, std::vector<FieldLayout> fields) {
            // emplace keeps the first layout given for a sub-command; a second add with the same
            // one would have no effect.
            m.emplace(sub, Layout{sub, length, address, std::move(fields)});
        };
        add(kMotion, 32, kTabAddress, motionFields());
        add(kCustomPoints, 30, kPointsAddress, customPointFields());
        for (std::uint8_t sub : {0x51, 0x52})
            add(sub, 32, kTabAddress, dimmingFields());
        for (std::uint8_t sub : {0x21, 0x22})
            add(sub, 32, kTabAddress, plateOrPatternFields(2));
        for (std::uint8_t sub : {0x41, 0x42})
            add(sub, 32, kTabAddress, plateOrPatternFields(0));
        for (std::uint8_t sub : {0x31, 0x32, 0x33})
            add(sub, 32, kTabAddress, rgbFields());
        add(kSpeed, 32, kTabAddress, speedFields());
        add(kOther, 64, kTabAddress, otherFields());
        add(kManual, 64, kTabAddress, manualFields());
        return m;
    }();
    return all;
}

// A negative `cleared` means the field has no such value. Brightness accepts 0 to 100 and 255, but
// not 101 to 254.
bool inRange(const FieldLayout& field, int value)
{
    return (value >= field.min && value <= field.max) || (field.cleared >= 0 && value == field.cleared);
}

}  // namespace

const FieldLayout* Layout::find(Name name, int index) const
{
    for (const FieldLayout& field : fields)
        if (field.name == name && field.index == index)
            return &field;
    return nullptr;
}

const Layout* layoutFor(std::uint8_t sub)
{
    const auto found = layouts().find(sub);
    return found == layouts().end() ? nullptr : &found->second;
}

// Writes every initial value over the zeros, because fields such as Split and Step do not allow 0.
QByteArray initialRecord(const Layout& layout)
{
    QByteArray record(layout.length, '\0');
    for (const FieldLayout& field : layout.fields)
        writeField(record, field.at, std::uint32_t(field.initial));
    return record;
}

// Nothing comes back both for a field the layout lacks and for a value out of range; callers
// cannot tell the two apart.
std::optional<int> valueOf(const QByteArray& record, const Layout& layout, Name name, int index)
{
    const FieldLayout* field = layout.find(name, index);
    if (!field)
        return std::nullopt;
    const int value = int(readField(record, field->at));
    return inRange(*field, value) ? std::optional<int>(value) : std::nullopt;
}

void set(QByteArray& record, const Layout& layout, Name name, int index, int value)
{
    const FieldLayout* field = layout.find(name, index);
    if (!field)
        return;
    // A short record is padded with zeros, not initial values; a Split left at 0 this way goes out
    // as 1, since frame replaces it.
    if (record.size() < layout.length)
        record.append(QByteArray(layout.length - record.size(), '\0'));
    // The cleared value must bypass the clamp: brightness 255 stays 255, while 200 becomes 100.
    const int bounded = field->cleared >= 0 && value == field->cleared ? value : std::clamp(value, field->min, field->max);
    writeField(record, field->at, std::uint32_t(bounded));
}

// Starts from a zeroed buffer and copies field by field, so record bytes that no field covers are
// not sent.
QByteArray frame(const Layout& layout, const QByteArray& record, std::uint8_t model, Address address, Action action)
{
    QByteArray out(layout.length, '\0');
    out[0] = char(0xFA);
    out[1] = char(layout.length);
    out[2] = char(kEffectCommand);
    out[3] = char(model);
    out[4] = char(layout.sub);
    out[kActionByte] = char(action);
    out[layout.address.mode] = char(address.mode);
    out[layout.address.group] = char(address.group);
    out[layout.address.block] = char(address.block);
    for (const FieldLayout& field : layout.fields) {
        // What the controller reports about the fixture stays 0 in a write.
        if (field.answerOnly)
            continue;
        const int value = int(readField(record, field.at));
        writeField(out, field.at, std::uint32_t(inRange(field, value) ? value : field.initial));
    }
    // Must come last, as the checksum covers every byte before it.
    out[layout.length - 1] = char(controller_protocol::checksum(out, layout.length - 1));
    return out;
}

// The action byte and the fields stay 0, apart from the step. Of the layouts here the manual one
// alone has a Step field, so for the others `step` has no effect.
QByteArray readFrame(const Layout& layout, std::uint8_t model, Address address, int step)
{
    QByteArray out(layout.length, '\0');
    out[0] = char(0xFA);
    out[1] = char(layout.length);
    out[2] = char(kEffectCommand);
    out[3] = char(model);
    out[4] = char(layout.sub);
    out[layout.address.mode] = char(address.mode);
    out[layout.address.group] = char(address.group);
    out[layout.address.block] = char(address.block);
    if (const FieldLayout* stepField = layout.find(Name::Step); stepField && step > 0)
        writeField(out, stepField->at, std::uint32_t(step));
    out[layout.length - 1] = char(controller_protocol::checksum(out, layout.length - 1));
    return out;
}

QByteArray headerOnlyFrame(const Layout& layout, std::uint8_t model, Address address, Action action)
{
    QByteArray out = readFrame(layout, model, address);
    out[kActionByte] = char(action);
    // readFrame computed its checksum with action 0, so it has to be computed again once the
    // action is set.
    out[layout.length - 1] = char(controller_protocol::checksum(out, layout.length - 1));
    return out;
}

// The size is tested first so that the byte reads below stay inside the answer.
bool belongsTo(const QByteArray& answer, const Layout& layout, Address address)
{
    if (answer.size() < layout.length || std::uint8_t(answer[4]) != layout.sub)
        return false;
    const auto byte = [&answer](int at) { return int(std::uint8_t(answer[at])); };
    const int mode = byte(layout.address.mode);
    const int block = byte(layout.address.block);
    // The group must match exactly, but a mode or block of 0 in the answer fits any. For mode 2,
    // group 3, block 5, an answer with 0, 3, 0 is accepted and one with 2, 4, 5 is refused.
    return byte(layout.address.group) == address.group && (mode == 0 || mode == address.mode) &&
           (block == 0 || block == address.block);
}

}  // namespace tab_records
