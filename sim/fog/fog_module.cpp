/*
 * Keeps the fog settings and phase steps as named records and serves them through four handlers.
 * Byte 5 selects the action: 0 reads and 1 writes for settings and steps, while a fill needs 6 and
 * a copy needs 4; other values are ignored. Reads of records go through stored(), which supplies a
 * default for a record of the wrong size, and each accepted change ends with markChanged().
 */
#include "sim/fog/fog_module.h"

#include "sim/core/command_registry.h"
#include "sim/core/wire.h"

#include <QString>

namespace roomsim {

using wire::at;

namespace {

constexpr std::uint8_t kFog = 0x65;
constexpr std::uint8_t kStep = 0x01;
constexpr std::uint8_t kCopy = 0x02;
constexpr std::uint8_t kFill = 0x03;
constexpr std::uint8_t kSettings = 0x04;
constexpr int kChannels = 10;
constexpr int kStepBytes = 2 + kChannels;
// A controller fresh from the factory: fog machine off at address 1, four channels, once.
const QByteArray kFactorySettings = QByteArray::fromHex("0000010401");

bool isPhase(int phase)
{
    return phase == 1 || phase == 2;
}

bool isStep(int step)
{
    return step >= 1 && step <= 5;
}

QString settingsName(int mode)
{
    return QStringLiteral("fog-settings/%1").arg(mode);
}

QString totalName(int mode, int phase)
{
    return QStringLiteral("fog-total/%1/%2").arg(mode).arg(phase);
}

QString stepName(int mode, int phase, int step)
{
    return QStringLiteral("fog-step/%1/%2/%3").arg(mode).arg(phase).arg(step);
}

QByteArray stored(ControllerContext& ctx, const QString& name, const QByteArray& factory)
{
    const QByteArray record = ctx.state().record(name);
    // The size check makes the result as long as the default, so callers can index it by fixed
    // offsets. A record of another size, an empty one included, is replaced whole.
    return record.size() == factory.size() ? record : factory;
}

QByteArray storedStep(ControllerContext& ctx, int mode, int phase, int step)
{
    return stored(ctx, stepName(mode, phase, step), QByteArray(kStepBytes, '\0'));
}

void answerSettings(const Unit& in, ControllerContext& ctx)
{
    const int mode = at(in.bytes, 7);
    const QByteArray settings = stored(ctx, settingsName(mode), kFactorySettings);
    QByteArray answer = wire::replyFrame(kFog, ctx.model(), kSettings, 30);
    wire::put(answer, 7, std::uint8_t(mode));
    // Byte 8 is echoed from the request and plays no part in the record's name.
    wire::put(answer, 8, at(in.bytes, 8));
    for (int i = 0; i < settings.size(); ++i)
        wire::put(answer, 9 + i, at(settings, i));
    ctx.answerFrame(answer);
}

void answerStep(int mode, int phase, int step, ControllerContext& ctx)
{
    const QByteArray values = storedStep(ctx, mode, phase, step);
    QByteArray answer = wire::replyFrame(kFog, ctx.model(), kStep, 40);
    wire::put(answer, 7, std::uint8_t(mode));
    wire::put(answer, 8, std::uint8_t(phase));
    wire::put(answer, 10, std::uint8_t(step));
    // The total has its own record, shared by the steps of a phase, and reads as 1 until one is
    // stored.
    wire::put(answer, 11, at(stored(ctx, totalName(mode, phase), QByteArray(1, char(1))), 0));
    for (int i = 0; i < kStepBytes; ++i)
        wire::put(answer, 12 + i, at(values, i));
    ctx.answerFrame(answer);
}

}  // namespace

void installFogModule(CommandRegistry& registry)
{
    registry.onCommand(kFog, kSettings, [](const Unit& in, ControllerContext& ctx) {
        if (at(in.bytes, 5) == 0) {
            answerSettings(in, ctx);
            return;
        }
        if (at(in.bytes, 5) != 1)
            return;
        ctx.state().records[settingsName(at(in.bytes, 7))] = in.bytes.mid(9, kFactorySettings.size());
        ctx.markChanged();
    });

    registry.onCommand(kFog, kStep, [](const Unit& in, ControllerContext& ctx) {
        const int mode = at(in.bytes, 7);
        const int phase = at(in.bytes, 8);
        const int step = at(in.bytes, 10);
        if (!isPhase(phase) || !isStep(step))
            return;
        if (at(in.bytes, 5) == 0) {
            answerStep(mode, phase, step, ctx);
            return;
        }
        if (at(in.bytes, 5) != 1)
            return;
        ctx.state().records[stepName(mode, phase, step)] = in.bytes.mid(12, kStepBytes);
        // The total is replaced only by 1 to 5. With 0 in byte 11 the step is still stored and the
        // former total stays.
        if (isStep(at(in.bytes, 11)))
            ctx.state().records[totalName(mode, phase)] = QByteArray(1, char(at(in.bytes, 11)));
        ctx.markChanged();
    });

    registry.onCommand(kFog, kFill, [](const Unit& in, ControllerContext& ctx) {
        const int mode = at(in.bytes, 7);
        const int phase = at(in.bytes, 8);
        const int step = at(in.bytes, 10);
        if (at(in.bytes, 5) != 6 || !isPhase(phase) || !isStep(step))
            return;
        QByteArray values = storedStep(ctx, mode, phase, step);
        // The two duration bytes stay as they were; the ten channel values from index 2 all take
        // byte 9. Replacing ten bytes with ten keeps the record at 12, the size stored() expects.
        values.replace(2, kChannels, QByteArray(kChannels, char(at(in.bytes, 9))));
        ctx.state().records[stepName(mode, phase, step)] = values;
        ctx.markChanged();
    });

    registry.onCommand(kFog, kCopy, [](const Unit& in, ControllerContext& ctx) {
        // Step addresses: mode, three bytes FF, step.
        const int phase = at(in.bytes, 7);
        const int mode = at(in.bytes, 10);
        const int from = at(in.bytes, 14);
        const int first = at(in.bytes, 19);
        const int last = at(in.bytes, 24);
        if (at(in.bytes, 5) != 4 || !isPhase(phase) || !isStep(from) || !isStep(first) || !isStep(last))
            return;
        // The source is taken before the loop, so the target range may include it: from 2, first 1
        // and last 3 gives steps 1, 2 and 3 the values of step 2. Source and targets share one
        // mode and phase.
        const QByteArray source = storedStep(ctx, mode, phase, from);
        // Both ends are included, so first equal to last copies to one step; first above last
        // copies to none.
        for (int step = first; step <= last; ++step)
            ctx.state().records[stepName(mode, phase, step)] = source;
        ctx.markChanged();
    });
}

}  // namespace roomsim
