/*
 * Registers three command handlers that keep ambient-light steps as named byte records in the
 * controller's state. A write splits the step frame: the step's fields go under program and step,
 * the total under the program alone. A read joins them again, so the steps of one program all
 * report the same total. Programs and steps count from 1, and a read or write outside the ranges
 * is dropped without an answer.
 */
#include "sim/ambient/ambient_module.h"

#include "sim/core/command_registry.h"
#include "sim/core/wire.h"

#include <QString>

namespace roomsim {

using wire::at;

namespace {

constexpr std::uint8_t kRead = 0x35;
constexpr std::uint8_t kWrite = 0x36;
constexpr std::uint8_t kTest = 0xE0;
constexpr int kStepLength = 95;
constexpr int kPrograms = 10;
constexpr int kSteps = 20;
// Bytes 11 to 22 of the step frame: run mode, run time, total, loops, the four circuits.
constexpr int kFieldsAt = 11;
constexpr int kFieldsLength = 12;
// Lies inside the field range, at offset 16 - 11 = 5 of the stored fields.
constexpr int kTotalAt = 16;
// A program the installer never touched runs four steps.
constexpr std::uint8_t kFirstTotal = 4;

QString stepName(int program, int step)
{
    return QStringLiteral("ambient-step/%1/%2").arg(program).arg(step);
}

QString totalName(int program)
{
    return QStringLiteral("ambient-total/%1").arg(program);
}

bool inRange(int program, int step)
{
    return program >= 1 && program <= kPrograms && step >= 1 && step <= kSteps;
}

// An empty record means that no valid total was ever stored, so the default applies.
std::uint8_t total(ControllerContext& ctx, int program)
{
    const QByteArray stored = ctx.state().record(totalName(program));
    return stored.isEmpty() ? kFirstTotal : std::uint8_t(stored[0]);
}

}  // namespace

void installAmbientModule(CommandRegistry& registry)
{
    registry.onCommand(kRead, [](const Unit& in, ControllerContext& ctx) {
        const int program = at(in.bytes, 4);
        const int step = at(in.bytes, 5);
        if (!inRange(program, step))
            return;
        QByteArray answer = wire::replyFrame(kRead, ctx.model(), std::uint8_t(program), kStepLength);
        wire::put(answer, 5, std::uint8_t(step));
        QByteArray fields = ctx.state().record(stepName(program, step));
        // A step that was never written has an empty record; padding it gives twelve zero bytes to
        // copy.
        fields.resize(kFieldsLength, '\0');
        for (int i = 0; i < kFieldsLength; ++i)
            wire::put(answer, kFieldsAt + i, at(fields, i));
        // Must come after the loop, which has just copied the stored fields over byte 16, where a
        // write leaves 0.
        wire::put(answer, kTotalAt, total(ctx, program));
        ctx.answerFrame(answer);
    });

    registry.onCommand(kWrite, [](const Unit& in, ControllerContext& ctx) {
        const int program = at(in.bytes, 4);
        const int step = at(in.bytes, 5);
        // The length test ensures that mid() below yields all twelve field bytes.
        if (!inRange(program, step) || in.bytes.size() < kStepLength)
            return;
        QByteArray fields = in.bytes.mid(kFieldsAt, kFieldsLength);
        const int newTotal = at(in.bytes, kTotalAt);
        // A total of 0 or above 20 is not stored: the program keeps its former total while the
        // step's other fields are still saved.
        if (newTotal >= 1 && newTotal <= kSteps)
            ctx.state().records[totalName(program)] = QByteArray(1, char(newTotal));
        wire::put(fields, kTotalAt - kFieldsAt, 0);  // the total is the program's, kept above
        ctx.state().records[stepName(program, step)] = fields;
        ctx.markChanged();
    });

    registry.onCommand(kTest, [](const Unit& in, ControllerContext& ctx) {
        QByteArray& count = ctx.state().records[QStringLiteral("ambient-tests")];
        // A missing record is created empty and toInt() reads it as 0, so the first test stores
        // "1".
        count = QByteArray::number(count.toInt() + 1);
        QByteArray ran(2, '\0');
        wire::put(ran, 0, at(in.bytes, 4));
        wire::put(ran, 1, at(in.bytes, 5));
        ctx.state().records[QStringLiteral("ambient-test")] = ran;
    });
}

}  // namespace roomsim
