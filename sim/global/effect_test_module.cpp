/*
 * Keeps a record of channel values for each slot and lets it be read, written or filled with one
 * value. The number of channels in use comes from a separate record, which is only read here and
 * counts as 12 when empty. Writes and fills load the values, change the leading channels and store
 * the record back, so values beyond the count survive.
 */
#include "sim/global/effect_test_module.h"

#include "sim/core/command_registry.h"
#include "sim/core/wire.h"

#include <QString>

namespace roomsim {

using wire::at;

namespace {

constexpr std::uint8_t kSystem = 0x64;
constexpr std::uint8_t kChannels = 0x06;
constexpr std::uint8_t kFill = 0x07;
constexpr int kSlots = 30;
constexpr int kMostChannels = 32;
constexpr int kFactoryCount = 12;
constexpr int kSlotAt = 11;
constexpr int kCountAt = 14;
constexpr int kValuesAt = 22;

QString valuesName(int slot)
{
    return QStringLiteral("effect-test/%1").arg(slot);
}

int countOf(ControllerContext& ctx, int slot)
{
    const QByteArray count = ctx.state().record(QStringLiteral("effect-test-channels/%1").arg(slot));
    return count.isEmpty() ? kFactoryCount : at(count, 0);
}

QByteArray valuesOf(ControllerContext& ctx, int slot)
{
    QByteArray values = ctx.state().record(valuesName(slot));
    // Brings the record to exactly 32 bytes, with zeros for channels not yet stored, so loops that
    // stop at 32 stay inside it.
    values.resize(kMostChannels, '\0');
    return values;
}

bool isSlot(int slot)
{
    return slot >= 1 && slot <= kSlots;
}

void fillSlot(ControllerContext& ctx, int slot, std::uint8_t value)
{
    QByteArray values = valuesOf(ctx, slot);
    // The count is one byte and can exceed 32, so it is capped: 40 fills 32 channels, 12 fills the
    // first 12.
    const int count = qMin(countOf(ctx, slot), kMostChannels);
    for (int i = 0; i < count; ++i)
        wire::put(values, i, value);
    ctx.state().records[valuesName(slot)] = values;
}

}  // namespace

void installEffectTestModule(CommandRegistry& registry)
{
    registry.onCommand(kSystem, kChannels, [](const Unit& in, ControllerContext& ctx) {
        const int slot = at(in.bytes, kSlotAt);
        if (!isSlot(slot))
            return;
        const int count = countOf(ctx, slot);
        QByteArray values = valuesOf(ctx, slot);
        if (at(in.bytes, 5) == 1) {
            for (int i = 0; i < count && i < kMostChannels; ++i)
                wire::put(values, i, at(in.bytes, kValuesAt + i));
            ctx.state().records[valuesName(slot)] = values;
            ctx.markChanged();
            return;
        }
        if (at(in.bytes, 5) != 0)
            return;
        QByteArray answer = wire::replyFrame(kSystem, ctx.model(), kChannels, 64);
        wire::put(answer, 7, 0x11);
        wire::put(answer, kSlotAt, std::uint8_t(slot));
        wire::put(answer, kCountAt, std::uint8_t(count));
        // At most 32 values go out, in bytes 22 to 53 of the 64.
        for (int i = 0; i < count && i < kMostChannels; ++i)
            wire::put(answer, kValuesAt + i, at(values, i));
        ctx.answerFrame(answer);
    });

    registry.onCommand(kSystem, kFill, [](const Unit& in, ControllerContext& ctx) {
        const std::uint8_t scope = at(in.bytes, 5);
        const std::uint8_t value = at(in.bytes, 6);
        const int slot = at(in.bytes, 10);
        // Scope 6 fills all the slots and ignores byte 10; scope 5 needs a valid slot there.
        if (scope == 6) {
            for (int s = 1; s <= kSlots; ++s)
                fillSlot(ctx, s, value);
        } else if (scope == 5 && isSlot(slot)) {
            fillSlot(ctx, slot, value);
        } else {
            // Leaving here skips markChanged(), since no record was touched.
            return;
        }
        ctx.markChanged();
    });
}

}  // namespace roomsim
