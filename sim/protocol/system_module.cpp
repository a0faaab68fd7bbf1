/*
 * Answers connection and device information requests and handles the system commands that change
 * settings, line rate or the whole state. Settings live in the controller state, so handlers that
 * alter it also mark it changed. Two rates are kept apart: the one listened to after power-up,
 * which is stored, and the one the link uses now, which changes only along with or after an
 * answer. Format, end of dimming and farewell act only when the guard bytes match and are
 * otherwise ignored without an answer.
 */
#include "sim/protocol/system_module.h"

#include "common/gbk_text.h"
#include "sim/core/baud_codes.h"
#include "sim/core/command_registry.h"
#include "sim/core/wire.h"
#include "sim/protocol/system_frames.h"

#include <QString>

namespace roomsim {

using wire::at;

namespace system_frames {

QByteArray restartNotice(std::uint8_t model)
{
    // Sealed here because the restart handler sends it with answer; replies given to answerFrame
    // are handed over unsealed.
    QByteArray frame = wire::replyFrame(kSystemCommand, model, kRestartSub, 20);
    wire::sealFrame(frame);
    return frame;
}

QByteArray sceneKeyReport(std::uint8_t keyByte, std::uint8_t brightness)
{
    // Bytes 2 and 3 are never set and stay 0 from this fill.
    QByteArray frame(6, '\0');
    wire::put(frame, 0, 0xFC);
    wire::put(frame, 1, keyByte);
    wire::put(frame, 4, 0xB9);
    wire::put(frame, 5, brightness);
    return frame;
}

QByteArray airConditionerStatus(const AirConditionerStatus& status)
{
    QByteArray frame(9, '\0');
    const std::uint8_t bytes[] = {0xCA, status.unit, 0x00, status.mode, status.fanSpeed,
                                  status.roomTemperature, status.setTemperature, status.exhaustFan, 0xB9};
    for (int i = 0; i < 9; ++i)
        wire::put(frame, i, bytes[i]);
    return frame;
}

}  // namespace system_frames

namespace {

constexpr std::uint8_t kConnect = 0xC9;
constexpr std::uint8_t kDeviceInformation = 0xDB;
constexpr std::uint8_t kSystem = system_frames::kSystemCommand;
constexpr std::uint8_t kSerialSettings = 0x03;
constexpr std::uint8_t kKeepAlive = 0x04;
constexpr std::uint8_t kFormat = 0x08;
constexpr std::uint8_t kEndDimming = 0x09;
constexpr std::uint8_t kFarewell = 0x0C;
constexpr std::uint8_t kUnchanged = 0xFF;

const QString kSerialSettingsRecord = QStringLiteral("serial-settings");
const QString kDimmingRecord = QStringLiteral("dimming/active");
constexpr int kDeviceInformationLength = 90;
constexpr int kDeviceInformationTextMax = 80;

// Compares frame bytes 6 to 9 with the four guard values; one difference is enough to refuse the
// command.
bool guardMatches(const QByteArray& frame, const ControllerSettings& settings)
{
    for (int i = 0; i < 4; ++i)
        if (at(frame, 6 + i) != settings.guard[static_cast<std::size_t>(i)])
            return false;
    return true;
}

// Bytes 7 to 11 of the serial settings (protocol type, DMX byte and frame interval, the two
// shake-microphone modes).
QByteArray serialSettings(const ControllerState& state)
{
    QByteArray stored = state.record(kSerialSettingsRecord);
    // A record of any other length, such as none yet, is replaced by the defaults 1, 0, 25, 0, 0.
    // The callers can then rely on five values and stay within bytes 7 to 11.
    if (stored.size() != 5)
        stored = QByteArray::fromHex("0100190000");
    return stored;
}

// Byte 5 chooses between reading (0) and writing (1). A write can change the stored settings and
// the rate in one frame, and the settings are stored first, whatever becomes of the rate code.
void onSerialSettings(const Unit& in, ControllerContext& ctx)
{
    const QByteArray& frame = in.bytes;
    if (at(frame, 5) == 0) {
        QByteArray reply = wire::replyFrame(kSystem, ctx.model(), kSerialSettings, 20);
        // The rate reported is the power-up rate, not the one the link may have been switched to
        // since.
        wire::put(reply, 6, codeForBaud(ctx.powerUpBaud()));
        const QByteArray settings = serialSettings(ctx.state());
        for (int i = 0; i < settings.size(); ++i)
            wire::put(reply, 7 + i, at(settings, i));
        wire::put(reply, 12, 0xFF);
        ctx.answerFrame(reply);
        return;
    }
    if (at(frame, 5) != 1)
        return;
    QByteArray settings = serialSettings(ctx.state());
    bool settingsChanged = false;
    for (int i = 0; i < settings.size(); ++i) {
        const std::uint8_t value = at(frame, 7 + i);
        // 0xFF leaves a setting as it is, so it can never be stored as a value. With the defaults,
        // FF FF 28 FF FF changes only the third one, from 25 to 40. Writing equal values does not
        // mark the state changed.
        if (value != kUnchanged && value != at(settings, i)) {
            wire::put(settings, i, value);
            settingsChanged = true;
        }
    }
    if (settingsChanged) {
        ctx.state().records[kSerialSettingsRecord] = settings;
        ctx.markChanged();
    }
    const std::uint8_t code = at(frame, 6);
    if (code == kUnchanged)
        return;
    const int baud = baudForCode(code);
    // These two rates are only stored and get no answer. Any other line rate is handed on with the
    // reply below and is not kept for power-up.
    if (baud == 4800 || baud == 9600) {
        // The listening rate after power-up; the link keeps its rate until then.
        ctx.state().storedPowerUpBaud = baud;
        ctx.markChanged();
        return;
    }
    // An unknown code is dropped here, but settings stored above stay stored.
    if (baud == 0 || !isLineRate(baud))
        return;
    QByteArray reply = wire::replyFrame(kSystem, ctx.model(), kSerialSettings, 20);
    // The reply repeats bytes 5 to 18 of the request, the rate code included; byte 19, the last,
    // is left to the framing.
    for (int i = 5; i < 19; ++i)
        wire::put(reply, i, at(frame, i));
    ctx.answerFrame(reply, baud);
}

void answerDeviceInformation(ControllerContext& ctx)
{
    const QString modelNames[] = {QStringLiteral("RX-31"), QStringLiteral("RX-32"), QStringLiteral("RX-33"),
                                  QStringLiteral("TX-51"), QStringLiteral("TX-52"), QStringLiteral("TX-53"),
                                  QStringLiteral("TX-54"), QStringLiteral("TX-55"), QStringLiteral("MV-10")};
    // Models count from 0xB3: 0xB3 gives index 0 and 0xBB gives 8, the last name. Anything outside
    // gets a question mark instead of reading past the array.
    const int modelIndex = ctx.model() - 0xB3;
    const QString modelName = modelIndex >= 0 && modelIndex < 9 ? modelNames[modelIndex] : QStringLiteral("?");
    const QString lines[4] = {
        QStringLiteral("设备型号：%1").arg(modelName),
        QStringLiteral("固件版本：模拟控制器 1.0"),
        QStringLiteral("上电波特率：%1").arg(ctx.powerUpBaud()),
        QStringLiteral("存储文件：%1 个").arg(ctx.state().files.size()),
    };
    // Each line travels in a frame of its own, with its number 1 to 4 in the place of the
    // sub-command.
    for (int line = 1; line <= 4; ++line) {
        // The limit counts encoded bytes, not characters. The text starts at byte 6, so 80 bytes
        // end at byte 85 of the 90, and the frame keeps its length.
        const QByteArray text = gbk::encode(lines[line - 1]).left(kDeviceInformationTextMax);
        QByteArray reply = wire::replyFrame(kDeviceInformation, ctx.model(), static_cast<std::uint8_t>(line),
                                            kDeviceInformationLength);
        wire::put(reply, 5, static_cast<std::uint8_t>(text.size()));
        reply.replace(6, text.size(), text);
        ctx.answerFrame(reply);
    }
}

}  // namespace

void installSystemModule(CommandRegistry& registry)
{
    registry.onCommand(kConnect, [](const Unit&, ControllerContext& ctx) {
        ctx.answerFrame(wire::replyFrame(kConnect, ctx.model(), 0, 10));
    });
    registry.onCommand(kDeviceInformation, [](const Unit&, ControllerContext& ctx) { answerDeviceInformation(ctx); });
    registry.onCommand(kSystem, kSerialSettings, onSerialSettings);
    registry.onCommand(kSystem, kKeepAlive, [](const Unit&, ControllerContext& ctx) {
        // With this setting off the controller stays silent, as if the link were dead, while its
        // other commands still work.
        if (!ctx.settings().answerKeepAlive)
            return;
        ctx.answerFrame(wire::replyFrame(kSystem, ctx.model(), kKeepAlive, 20));
    });
    registry.onCommand(kSystem, system_frames::kRestartSub, [](const Unit&, ControllerContext& ctx) {
        // The notice is queued before the restart is asked for, so the PC hears of it first.
        ctx.answer(system_frames::restartNotice(ctx.model()));
        ctx.restartAfterAnswers();
    });
    registry.onCommand(kSystem, kFarewell, [](const Unit& in, ControllerContext& ctx) {
        // The farewell itself gets no answer; a match only takes the link back to the rate a later
        // connection starts with.
        if (guardMatches(in.bytes, ctx.settings()))
            ctx.switchRateAfterAnswers(ctx.powerUpBaud());
    });
    registry.onCommand(kSystem, kFormat, [](const Unit& in, ControllerContext& ctx) {
        if (!guardMatches(in.bytes, ctx.settings()))
            return;
        // Must be copied before the state is overwritten: a format resets the rest to factory
        // defaults but keeps the stored power-up rate, including the case that none was stored.
        const std::optional<int> keptBaud = ctx.state().storedPowerUpBaud;
        ctx.state() = ControllerState::factoryDefaults();
        ctx.state().storedPowerUpBaud = keptBaud;
        ctx.markChanged();
        ctx.answerFrame(wire::replyFrame(kSystem, ctx.model(), kFormat, 20));
    });
    registry.onCommand(kSystem, kEndDimming, [](const Unit& in, ControllerContext& ctx) {
        if (!guardMatches(in.bytes, ctx.settings()))
            return;
        // The record is set to a zero byte rather than erased, so a reader finds an explicit
        // "off".
        ctx.state().records[kDimmingRecord] = QByteArray(1, '\0');
        ctx.markChanged();
    });
    storedRecord(registry, kSystem, 0x01, {QStringLiteral("scene-settings"), 20, {6}, 5});
    storedRecord(registry, kSystem, 0x02, {QStringLiteral("central-control"), 20, {}, 5});
}

}  // namespace roomsim
