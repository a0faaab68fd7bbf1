/*
 * Stores and answers two families of figures through one handler. The sub-command and the number
 * byte select a pair of records, one for points and one for the name; a write replaces both, and a
 * read builds its reply from both.
 */
#include "sim/figure/figure_module.h"

#include "sim/core/command_registry.h"
#include "sim/core/wire.h"

#include <algorithm>

namespace roomsim {

using wire::at;

namespace {

constexpr std::uint8_t kEffect = 0x61;
constexpr std::uint8_t kMotion = 0x80;
constexpr std::uint8_t kGradient = 0x81;
constexpr int kLength = 64;
constexpr int kActionByte = 5;
constexpr int kNumberByte = 8;
constexpr int kPointsByte = 9;
constexpr int kPointBytes = 24;
constexpr int kNameLengthByte = 33;
constexpr int kNameByte = 34;
constexpr int kNameMax = 16;
constexpr std::uint8_t kRead = 0;
constexpr std::uint8_t kWrite = 1;

// The curve a figure nobody has drawn shows.
constexpr std::uint8_t kDefaultPoints[kPointBytes] = {240, 120, 200, 100, 170, 70,  125, 20,  100, 50,  70,  100,
                                                      20,  125, 50,  150, 100, 190, 125, 240, 140, 220, 180, 180};

QString family(std::uint8_t sub)
{
    return sub == kMotion ? QStringLiteral("motion/") : QStringLiteral("colour/");
}

void onFigure(const Unit& in, ControllerContext& ctx)
{
    const std::uint8_t sub = at(in.bytes, 4);
    const int number = at(in.bytes, kNumberByte);
    // Number 5 under sub-command 0x80 gives figure/motion/5 here and figure-name/motion/5 below.
    const QString points = QStringLiteral("figure/") + family(sub) + QString::number(number);
    const QString name = QStringLiteral("figure-name/") + family(sub) + QString::number(number);
    const std::uint8_t action = at(in.bytes, kActionByte);
    if (action == kWrite) {
        // A write of another length is dropped before either record changes, so the fixed offsets
        // below stay inside the frame.
        if (in.bytes.size() != kLength)
            return;
        ctx.state().records[points] = in.bytes.mid(kPointsByte, kPointBytes);
        // A length byte of 40 is cut to 16, which keeps bytes 34 to 49.
        const int length = std::min<int>(at(in.bytes, kNameLengthByte), kNameMax);
        ctx.state().records[name] = in.bytes.mid(kNameByte, length);
        ctx.markChanged();
        return;
    }
    if (action != kRead)
        return;
    QByteArray frame = wire::replyFrame(kEffect, ctx.model(), sub, kLength);
    for (int i : {6, 7, 8})
        wire::put(frame, i, at(in.bytes, i));
    const QByteArray kept = ctx.state().record(points);
    // The default curve replaces the record as a whole unless exactly 24 bytes are kept; the two
    // are never mixed.
    for (int i = 0; i < kPointBytes; ++i)
        wire::put(frame, kPointsByte + i, kept.size() == kPointBytes ? at(kept, i) : kDefaultPoints[i]);
    const QByteArray keptName = ctx.state().record(name).left(kNameMax);
    wire::put(frame, kNameLengthByte, std::uint8_t(keptName.size()));
    // Equal lengths are swapped, so the frame keeps its 64 bytes.
    frame.replace(kNameByte, keptName.size(), keptName);
    ctx.answerFrame(frame);
}

}  // namespace

void installFigureModule(CommandRegistry& registry)
{
    registry.onCommand(kEffect, kMotion, onFigure);
    registry.onCommand(kEffect, kGradient, onFigure);
}

}  // namespace roomsim
