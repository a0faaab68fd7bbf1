/*
 * Routes each incoming unit to the handler registered for it and runs the power-up and tick hooks.
 * Modules fill the maps first; dispatch() then looks a unit up by kind or, for command frames, by
 * command and sub-command bytes. Handlers reply through the context, which queues answers instead
 * of sending them. storedRecord() builds a ready-made handler for plain store-and-read-back pages.
 */
#include "sim/core/command_registry.h"

#include "sim/core/wire.h"

namespace roomsim {

void ControllerContext::answerFrame(QByteArray frame, int baudAfter)
{
    wire::sealFrame(frame);
    answer(std::move(frame), baudAfter);
}

// Registering the same command again replaces the earlier handler, whereas power-up and tick hooks
// add up.
void CommandRegistry::onCommand(std::uint8_t command, Handler handler)
{
    byCommand_[command] = std::move(handler);
}

void CommandRegistry::onCommand(std::uint8_t command, std::uint8_t sub, Handler handler)
{
    // Both bytes share one key: command 0x61 with sub-command 0x11 becomes 0x6111.
    byCommandAndSub_[(command << 8) | sub] = std::move(handler);
}

void CommandRegistry::onUnit(UnitKind kind, Handler handler)
{
    byKind_[kind] = std::move(handler);
}

void CommandRegistry::onPowerUp(std::function<void()> hook)
{
    powerUpHooks_.push_back(std::move(hook));
}

// True means that a handler ran, not that it accepted the unit or answered it.
bool CommandRegistry::dispatch(const Unit& unit, ControllerContext& ctx) const
{
    if (unit.kind != UnitKind::CommandFrame) {
        const auto found = byKind_.find(unit.kind);
        if (found == byKind_.end())
            return false;
        found->second(unit, ctx);
        return true;
    }
    const int command = wire::at(unit.bytes, 2);
    // A frame too short to have this byte reads as sub-command 0.
    const int sub = wire::at(unit.bytes, 4);
    if (const auto found = byCommandAndSub_.find((command << 8) | sub); found != byCommandAndSub_.end()) {
        found->second(unit, ctx);
        return true;
    }
    if (const auto found = byCommand_.find(command); found != byCommand_.end()) {
        found->second(unit, ctx);
        return true;
    }
    return false;
}

void CommandRegistry::powerUp() const
{
    for (const auto& hook : powerUpHooks_)
        hook();
}

void CommandRegistry::onTick(Tick tick)
{
    ticks_.push_back(std::move(tick));
}

bool CommandRegistry::tick(long long nowMs, ControllerContext& ctx) const
{
    bool again = false;
    for (const Tick& tick : ticks_)
        again = tick(nowMs, ctx) || again;
    return again;
}

QString storedRecordName(const StoredRecordSpec& layout, const QByteArray& frame)
{
    QString name = layout.family;
    for (int offset : layout.keyOffsets)
        name += QLatin1Char('/') + QString::number(wire::at(frame, offset));
    return name;
}

void storedRecord(CommandRegistry& registry, std::uint8_t command, std::uint8_t sub, StoredRecordSpec layout)
{
    registry.onCommand(command, sub, [layout, command, sub](const Unit& in, ControllerContext& ctx) {
        const QByteArray& frame = in.bytes;
        const QString name = storedRecordName(layout, frame);
        const std::uint8_t action = wire::at(frame, layout.actionOffset);
        if (action == 1) {
            ctx.state().records[name] = frame;
            ctx.markChanged();
            return;
        }
        if (action != 0)
            return;
        QByteArray reply = wire::replyFrame(command, ctx.model(), sub, layout.length);
        const QByteArray stored = ctx.state().record(name);
        if (!stored.isEmpty()) {
            // Bytes 0 to 4 come from the fresh reply header, and the last byte of either frame is
            // left out as its checksum. With length 20 and a stored frame of 12 bytes, offsets 5
            // to 10 are copied.
            for (int i = 5; i < layout.length - 1 && i < stored.size() - 1; ++i)
                wire::put(reply, i, wire::at(stored, i));
        } else {
            // Nothing stored yet: the key bytes are echoed so that the PC can still tell which
            // record the answer is for.
            for (int offset : layout.keyOffsets)
                if (offset < layout.length - 1)
                    wire::put(reply, offset, wire::at(frame, offset));
        }
        // The stored frame is a write and has 1 here; the answer to a read must show 0.
        wire::put(reply, layout.actionOffset, 0);
        ctx.answerFrame(reply);
    });
}

}  // namespace roomsim
