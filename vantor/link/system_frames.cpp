/*
 * Builds the frames of the controller's system commands and translates its codes for models and
 * baud rates. Most builders hand index and value pairs to system(), which writes them into a
 * CommandFrame and returns what finish() makes of it; guarded() does the same for commands that
 * carry the guard value. The key commands bypass CommandFrame and are three bare bytes. The
 * lookups at the end search two constant tables.
 */
#include "vantor/link/system_frames.h"

#include "vantor/link/command_frame.h"

#include <array>

namespace system_frames {

namespace {

constexpr std::uint8_t kSystem = 0x64;
constexpr int kSystemLength = 20;

QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Each pair is a byte index in the frame and its value, cut to eight bits. Indices not listed keep
// what CommandFrame put there.
QByteArray system(std::uint8_t model, std::uint8_t sub, std::initializer_list<std::pair<int, int>> fields,
                  int length = kSystemLength)
{
    CommandFrame frame(length, kSystem, model, sub);
    for (const auto& [index, value] : fields)
        frame.set(index, std::uint8_t(value));
    return frame.finish();
}

// The four guard bytes go to indices 6 to 9 in order; index 5 is not set.
QByteArray guarded(std::uint8_t model, std::uint8_t sub, const controller_protocol::GuardValue& guard)
{
    return system(model, sub, {{6, guard[0]}, {7, guard[1]}, {8, guard[2]}, {9, guard[3]}});
}

}  // namespace

controller_protocol::GuardValue guardFromSetting(const QVariant& setting)
{
    const QByteArray hex = setting.toString().trimmed().toLatin1();
    const QByteArray bytes = QByteArray::fromHex(hex);
    // fromHex() skips characters that are not hex digits, so the size tests alone are not enough.
    // "12 34567" has eight characters and still yields four bytes, 01 23 45 67; turning them back
    // into text exposes the difference and the default guard is used.
    if (hex.size() != 8 || bytes.size() != 4 || bytes.toHex().compare(hex, Qt::CaseInsensitive) != 0)
        return controller_protocol::kDefaultGuardValue;
    controller_protocol::GuardValue guard{};
    for (int i = 0; i < 4; ++i)
        guard[size_t(i)] = std::uint8_t(bytes[i]);
    return guard;
}

QByteArray connectionRequest()
{
    return CommandFrame(10, 0xC9, 0x00).finish();
}

QByteArray sceneFunctionRead(std::uint8_t model, std::uint8_t scene)
{
    return system(model, 0x01, {{5, 0}, {6, scene}});
}

QByteArray centralControlRead(std::uint8_t model)
{
    return system(model, 0x02, {{5, 0}, {6, 0xFF}, {7, 0xFF}, {8, 0xFF}, {9, 0xFF}, {10, 0xFF}});
}

QByteArray serialRateRead(std::uint8_t model)
{
    CommandFrame frame(kSystemLength, kSystem, model, 0x03);
    // Seven bytes of 0xFF from index 6 fill indices 6 to 12.
    frame.setBytes(6, QByteArray(7, char(0xFF)));
    return frame.finish();
}

// Uses the same sub-code 0x03 as serialRateRead(). What sets it apart is the 1 at index 5 and the
// rate code at index 6, so the 0xFF filling starts one byte later and still ends at index 12.
QByteArray rateSwitchRequest(std::uint8_t model)
{
    CommandFrame frame(kSystemLength, kSystem, model, 0x03);
    frame.set(5, 1);
    frame.set(6, controller_codes::kRate57600);
    frame.setBytes(7, QByteArray(6, char(0xFF)));
    return frame.finish();
}

QByteArray keepAlivePoll(std::uint8_t model)
{
    return system(model, 0x04, {});
}

QByteArray formatAll(std::uint8_t model, const controller_protocol::GuardValue& guard)
{
    return guarded(model, 0x08, guard);
}

QByteArray farewell(std::uint8_t model, const controller_protocol::GuardValue& guard)
{
    return guarded(model, 0x0C, guard);
}

QByteArray endDimming(std::uint8_t model, const controller_protocol::GuardValue& guard)
{
    return guarded(model, 0x09, guard);
}

QByteArray restartController(std::uint8_t model)
{
    return system(model, 0x0B, {});
}

QByteArray keyPress(std::uint8_t keyCode)
{
    // Sent without finish(), so a caller must not expect the layout of the 20-byte frames here.
    return bytesOf({0xFB, keyCode, 0xC0});
}

QByteArray keyPair(bool second)
{
    return bytesOf({0xFB, 0x19, second ? 0xB1 : 0xB0});
}

}  // namespace system_frames

namespace controller_codes {

namespace {

struct ModelEntry {
    std::uint8_t code;
    const char* name;
};
// The array size must match the number of entries. A size too large would add an entry with code 0
// and a null name.
constexpr std::array<ModelEntry, 9> kModels = {{
    {0xB3, "RX-31"}, {0xB4, "RX-32"}, {0xB5, "RX-33"},
    {0xB6, "TX-51"}, {0xB7, "TX-52"}, {0xB8, "TX-53"}, {0xB9, "TX-54"}, {0xBA, "TX-55"},
    {0xBB, "MV-10"},
}};

struct RateEntry {
    std::uint8_t code;
    quint32 rate;
};
// Searched in both directions, so codes and rates must each stay unique. A spare empty entry would
// make codeForBaudRate(0) return code 0 instead of nothing.
constexpr std::array<RateEntry, 13> kRates = {{
    {0x48, 4800}, {0x96, 9600}, {0xA1, 14400}, {0xA2, 19200}, {0xA3, 38400}, {0xA4, 56000},
    {0xA5, 57600}, {0xA6, 115200}, {0xA7, 230400}, {0xA8, 460800}, {0xA9, 614400},
    {0xAA, 921600}, {0xAB, 1228800},
}};

}  // namespace

QString modelName(std::uint8_t modelCode)
{
    for (const ModelEntry& entry : kModels) {
        if (entry.code == modelCode)
            return QString::fromLatin1(entry.name);
    }
    // An unknown code gives an empty string, which the caller can test for.
    return {};
}

quint32 baudRateForCode(std::uint8_t code)
{
    for (const RateEntry& entry : kRates) {
        if (entry.code == code)
            return entry.rate;
    }
    // 0 means an unknown code and is no usable rate, so test for it before setting a port. A known
    // code such as 0xA5 gives 57600.
    return 0;
}

// Only exact rates match: 57600 gives 0xA5, while 57601 gives nullopt and is not rounded.
std::optional<std::uint8_t> codeForBaudRate(quint32 rate)
{
    for (const RateEntry& entry : kRates) {
        if (entry.rate == rate)
            return entry.code;
    }
    return std::nullopt;
}

}  // namespace controller_codes
