#pragma once
#include "vantor/link/field_table.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

// The records of the block editor's tabs (command 0x61), one field table per layout. A record is
// kept as the frame it came in; the table reads its fields from an answer and builds the whole
// write (or preview) frame from it, so every control change sends every field.
namespace tab_records {

enum class Name {
    Enable, Split, SplitReverse, TimeDifference,
    Figure, RunSpeed, XReverse, XHalfReverse, YReverse, YHalfReverse,                   // motion
    RunState, PointX, PointY,                                                           // custom points
    Brightness, Shutter, Strobe, DimmingEffect, Fade, HardCut, DimmingSpeed,            // dimming
    PlateEffect, Order, SwitchSpeed,                                                    // colour plate, pattern
    Red, Green, Blue, GradientType, AutoMask, GradientSpeed,                            // RGB
    Speed1, Speed2, SpeedChannels,                                                      // speed
    Fixed, Custom, Colour, HasFixed, CustomCount, ColourCount,                          // other control
    Step, TotalSteps, ChannelCount, ManualState, Duration, ChannelValue,                // manual
};

struct FieldLayout {
    Name name;
    int index;       // for families (channel 1-32, custom channel 1-10, point 1-2, ...), else 0
    Field at;
    int min;
    int max;
    bool answerOnly = false;  // what the controller tells about the fixture; zero in a write
    int cleared = -1;         // a value outside the range that stands for "check box cleared"
    int initial = 0;
};

// Where a frame names its block: the tab records at 7-9, the custom points at 6-8.
struct AddressBytes {
    int mode;
    int group;
    int block;
};

struct Layout {
    std::uint8_t sub;
    int length;
    AddressBytes address;
    std::vector<FieldLayout> fields;
    const FieldLayout* find(Name name, int index = 0) const;
};

inline constexpr std::uint8_t kMotion = 0x01, kSpeed = 0x03, kOther = 0x0A, kManual = 0x0B, kCustomPoints = 0xA9;
inline constexpr std::uint8_t kDimming1 = 0x51, kRgb1 = 0x31, kPlate1 = 0x21, kPattern1 = 0x41;

// The layout of a tab record or the custom points, or null for another sub-command.
const Layout* layoutFor(std::uint8_t sub);

struct Address {
    int mode = 0;
    int group = 0;
    int block = 0;
    bool operator==(const Address&) const = default;
};

enum class Action : std::uint8_t { Read = 0, Write = 1, PreviewStart = 2, PreviewStop = 3 };

// A record holding every field's initial value, before any answer.
QByteArray initialRecord(const Layout& layout);
// The field as a control shows it: its value when within its range (or its cleared value),
// nothing otherwise (the control keeps what it shows).
std::optional<int> valueOf(const QByteArray& record, const Layout& layout, Name name, int index = 0);
// Sets a field, bounded to its range (the cleared value is kept as it is).
void set(QByteArray& record, const Layout& layout, Name name, int index, int value);
inline void set(QByteArray& record, const Layout& layout, Name name, int value) { set(record, layout, name, 0, value); }

// The frame for (mode, group, block) with `action`: the header, every field of the record that
// the PC writes, zeros elsewhere, the checksum.
QByteArray frame(const Layout& layout, const QByteArray& record, std::uint8_t model, Address address, Action action);
// The read frame; the manual record names the step asked for.
QByteArray readFrame(const Layout& layout, std::uint8_t model, Address address, int step = 0);

// A frame with only the header filled (the motion tab's preview stop).
QByteArray headerOnlyFrame(const Layout& layout, std::uint8_t model, Address address, Action action);

// Whether an answer is of this layout and of the block at `address`: its group must be the
// block's; mode and block must be when the answer carries them (non-zero).
bool belongsTo(const QByteArray& answer, const Layout& layout, Address address);

}  // namespace tab_records
