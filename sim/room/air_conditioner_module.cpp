/*
 * Holds the air conditioner as two stored records, eleven settings bytes and five live bytes, and
 * serves them over command 0x63. Writes merge into the current record: a zero byte keeps the old
 * value, and a record of the wrong size is replaced by the factory one when read. A settings write
 * gets no answer, while a control frame is answered with the live status whether it wrote or only
 * asked. The functions in air_conditioner work on the same live record as the handlers, so a
 * sensor change shows in the next status.
 */
#include "sim/room/air_conditioner_module.h"

#include "sim/core/command_registry.h"
#include "sim/core/wire.h"
#include "sim/protocol/system_frames.h"

namespace roomsim {

using wire::at;

namespace {

constexpr std::uint8_t kCommand = 0x63;
constexpr std::uint8_t kControlSub = 0x01;
constexpr std::uint8_t kSettingsSub = 0x02;
constexpr int kLength = 20;
constexpr int kActionByte = 5;
constexpr int kFirstSettingsByte = 8;
constexpr int kSettingsBytes = 11;  // 8 to 18
constexpr int kPowerOnDefaultsByte = 9;
// Sent in byte 9, which otherwise holds the power-on defaults field. The value 3 is therefore
// taken as an order and not stored by a write.
constexpr std::uint8_t kRestoreFactory = 3;

// Control write: byte 8 mode, 9 fan speed, 11 set temperature, 12 exhaust.
constexpr int kControlModeByte = 8;
constexpr int kControlSpeedByte = 9;
constexpr int kControlSetByte = 11;
constexpr int kControlExhaustByte = 12;

// Live record: mode, fan speed, room temperature, set temperature, exhaust.
enum LiveByte { kLiveMode, kLiveSpeed, kLiveRoom, kLiveSet, kLiveExhaust, kLiveBytes };

// Fan type 1, power-on defaults off, central mode 1, the panel's sensor, address 1; defaults
// cooling, speed 1, 24 set, 26 current, exhaust off.
QByteArray factorySettings()
{
    return QByteArray::fromHex("0102010101" "6a8a181a51" "00");
}

QByteArray factoryLive()
{
    // The room temperature comes before the set temperature here, 26 (0x1a) and then 24 (0x18);
    // the settings record has them the other way round.
    return QByteArray::fromHex("6a8a1a1851");
}

QByteArray settings(const ControllerState& state)
{
    const QByteArray stored = state.record(air_conditioner::settingsRecord());
    // The size check guards the frame layout: field i is always sent as byte 8 + i, so a shorter
    // or longer record can't be used.
    return stored.size() == kSettingsBytes ? stored : factorySettings();
}

void answerSettings(ControllerContext& ctx)
{
    QByteArray frame = wire::replyFrame(kCommand, ctx.model(), kSettingsSub, kLength);
    wire::put(frame, 6, 0xFF);
    wire::put(frame, 7, 0x02);
    const QByteArray fields = settings(ctx.state());
    for (int i = 0; i < kSettingsBytes; ++i)
        wire::put(frame, kFirstSettingsByte + i, at(fields, i));
    ctx.answerFrame(frame);
}

void writeSettings(const QByteArray& in, ControllerContext& ctx)
{
    // Starts from the current values, so a frame may carry just one change: 0x16 in byte 15 and
    // zeros elsewhere turns field 7 from 24 to 22 degrees. Because zero means "keep", a field can
    // return to zero only through the factory restore.
    QByteArray fields = settings(ctx.state());
    if (at(in, kPowerOnDefaultsByte) == kRestoreFactory) {
        // The restore replaces all eleven fields and ignores the rest of the frame.
        fields = factorySettings();
    } else {
        // Zero leaves a field as it is.
        for (int i = 0; i < kSettingsBytes; ++i)
            if (const std::uint8_t value = at(in, kFirstSettingsByte + i))
                wire::put(fields, i, value);
    }
    // The complete record is saved even when one field changed, so the first write also fixes the
    // factory values of the others.
    ctx.state().records[air_conditioner::settingsRecord()] = fields;
    ctx.markChanged();
}

void writeControl(const QByteArray& in, ControllerContext& ctx)
{
    QByteArray live = air_conditioner::live(ctx.state());
    // Frame offsets and record positions differ, hence the table. The room temperature is left out
    // because it comes from the sensor, through setRoomTemperature, and a control write must not
    // change it.
    const std::pair<int, LiveByte> fields[] = {{kControlModeByte, kLiveMode},
                                               {kControlSpeedByte, kLiveSpeed},
                                               {kControlSetByte, kLiveSet},
                                               {kControlExhaustByte, kLiveExhaust}};
    for (const auto& [offset, liveByte] : fields)
        if (const std::uint8_t value = at(in, offset))
            wire::put(live, liveByte, value);
    ctx.state().records[air_conditioner::liveRecord()] = live;
    ctx.markChanged();
}

}  // namespace

namespace air_conditioner {

QString settingsRecord()
{
    // The name is the key in the records map; state stored under an old name would no longer be
    // found after a change.
    return QStringLiteral("air-conditioner/settings");
}

QString liveRecord()
{
    return QStringLiteral("air-conditioner/live/1");
}

QByteArray live(const ControllerState& state)
{
    const QByteArray stored = state.record(liveRecord());
    return stored.size() == kLiveBytes ? stored : factoryLive();
}

void setRoomTemperature(ControllerState& state, std::uint8_t degrees)
{
    // Going through live gives a full record to patch even when nothing is stored. No frame is
    // sent from here; liveStatusFrame picks the new value up when it is next called.
    QByteArray bytes = live(state);
    wire::put(bytes, kLiveRoom, degrees);
    state.records[liveRecord()] = bytes;
}

QByteArray liveStatusFrame(const ControllerState& state)
{
    const QByteArray bytes = live(state);
    system_frames::AirConditionerStatus status;
    status.unit = 1;
    status.mode = at(bytes, kLiveMode);
    status.fanSpeed = at(bytes, kLiveSpeed);
    status.roomTemperature = at(bytes, kLiveRoom);
    status.setTemperature = at(bytes, kLiveSet);
    status.exhaustFan = at(bytes, kLiveExhaust);
    return system_frames::airConditionerStatus(status);
}

}  // namespace air_conditioner

void installAirConditionerModule(CommandRegistry& registry)
{
    registry.onCommand(kCommand, kSettingsSub, [](const Unit& in, ControllerContext& ctx) {
        // Only action 1 writes; every other value is treated as a read.
        if (at(in.bytes, kActionByte) == 1)
            writeSettings(in.bytes, ctx);
        else
            answerSettings(ctx);
    });
    // The unit's state goes out as a status frame, both when asked and once a write changed it.
    registry.onCommand(kCommand, kControlSub, [](const Unit& in, ControllerContext& ctx) {
        if (at(in.bytes, kActionByte) == 1)
            writeControl(in.bytes, ctx);
        // Built after the write, so the answer shows the merged values, including those the frame
        // left at zero.
        ctx.answer(air_conditioner::liveStatusFrame(ctx.state()));
    });
}

}  // namespace roomsim
