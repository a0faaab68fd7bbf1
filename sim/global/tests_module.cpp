/*
 * Keeps light test states and one block of 512 channel values as records in the controller state.
 * The three handlers share nothing else: a page write or a fill loads the whole block, changes
 * part or all of it, stores it back and marks the state changed, so each leaves the other channels
 * alone. A page read answers from the same block, while the writes and fills send no answer.
 */
#include "sim/global/tests_module.h"

#include "sim/core/command_registry.h"
#include "sim/core/wire.h"

#include <QString>

namespace roomsim {

using wire::at;

namespace {

constexpr std::uint8_t kSystem = 0x64;
constexpr std::uint8_t kLightTest = 0x05;
constexpr std::uint8_t kDmxPage = 0xF6;
constexpr std::uint8_t kDmxFill = 0xF7;
constexpr int kPages = 26;
constexpr int kPerPage = 20;
constexpr int kChannels = 512;
constexpr int kPageAt = 11;
constexpr int kValuesAt = 22;
const QString kDmxRecord = QStringLiteral("dmx-test");

// Whatever length is stored, even no bytes at all, the caller gets exactly 512, with zeros added
// at the end. The page arithmetic below relies on that length.
QByteArray channels(ControllerContext& ctx)
{
    QByteArray stored = ctx.state().record(kDmxRecord);
    stored.resize(kChannels, '\0');
    return stored;
}

// The last page is short: 512 - 25 * 20 leaves 12 channels on page 26, and looping over 20 there
// would run past channel 512.
int channelsOn(int page)
{
    return page == kPages ? kChannels - (kPages - 1) * kPerPage : kPerPage;
}

}  // namespace

void installTestsModule(CommandRegistry& registry)
{
    registry.onCommand(kSystem, kLightTest, [](const Unit& in, ControllerContext& ctx) {
        if (at(in.bytes, 5) != 1)
            return;
        const QString name = QStringLiteral("light-test/%1/%2").arg(at(in.bytes, 6)).arg(at(in.bytes, 7));
        ctx.state().records[name] = QByteArray(1, char(at(in.bytes, 8)));
        ctx.markChanged();
    });

    registry.onCommand(kSystem, kDmxPage, [](const Unit& in, ControllerContext& ctx) {
        const int page = at(in.bytes, kPageAt);
        if (page < 1 || page > kPages)
            return;
        // Offsets into the block count from 0, so page 2 starts at 20 and page 26 covers 500 to
        // 511.
        QByteArray all = channels(ctx);
        const int first = (page - 1) * kPerPage;
        if (at(in.bytes, 5) == 1) {
            for (int i = 0; i < channelsOn(page); ++i)
                wire::put(all, first + i, at(in.bytes, kValuesAt + i));
            ctx.state().records[kDmxRecord] = all;
            ctx.markChanged();
            return;
        }
        if (at(in.bytes, 5) != 0)
            return;
        QByteArray answer = wire::replyFrame(kSystem, ctx.model(), kDmxPage, 64);
        wire::put(answer, 7, 0x11);
        wire::put(answer, kPageAt, std::uint8_t(page));
        for (int i = 0; i < channelsOn(page); ++i)
            wire::put(answer, kValuesAt + i, at(all, first + i));
        ctx.answerFrame(answer);
    });

    registry.onCommand(kSystem, kDmxFill, [](const Unit& in, ControllerContext& ctx) {
        const std::uint8_t scope = at(in.bytes, 5);
        const std::uint8_t value = at(in.bytes, 6);
        const int page = at(in.bytes, 10);
        QByteArray all = channels(ctx);
        // Scope 6 fills the block and ignores the page; scope 5 needs a page from 1 to 26.
        // Clearing is simply a fill with value 0.
        if (scope == 6) {
            all.fill(char(value));
        } else if (scope == 5 && page >= 1 && page <= kPages) {
            for (int i = 0; i < channelsOn(page); ++i)
                wire::put(all, (page - 1) * kPerPage + i, value);
        } else {
            return;
        }
        ctx.state().records[kDmxRecord] = all;
        ctx.markChanged();
    });
}

}  // namespace roomsim
