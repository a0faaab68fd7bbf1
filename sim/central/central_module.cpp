/*
 * Plays the controller's part in central control on top of one 64-byte record per code. Read,
 * write and learn each start from the stored record or a blank one, so changing one row leaves the
 * others as they were. The records are kept in the layout of a read answer, which lets a read send
 * one back almost unchanged. Writes and learning seal the record, store it and mark the state
 * changed; of the two, only learning also queues an answer.
 */
#include "sim/central/central_module.h"

#include "sim/core/command_registry.h"
#include "sim/core/wire.h"

#include <QString>

namespace roomsim {

using wire::at;

namespace {

constexpr std::uint8_t kWrite = 0xD2;
constexpr std::uint8_t kRead = 0xD3;
constexpr std::uint8_t kLearn = 0xD4;
constexpr int kCodeLength = 64;
constexpr int kLearnedLength = 20;
constexpr int kCodeCount = 202;
constexpr int kInfraredAt = 6;
constexpr int kCheerAt = 60;
constexpr int kBooAt = 61;
constexpr std::uint8_t kInfrared = 5;
constexpr std::uint8_t kCheerAndBoo = 8;

struct Medium {
    std::uint8_t row;
    int countAt;  // -1: infrared, four bytes without a count
    int most;
};
// The slots lie back to back, each a count byte followed by room for `most` bytes. Row 1 has its
// count at 10 and data at 11 to 15, so row 2 starts at 16; row 7 ends at 59, just before cheer at
// 60.
constexpr Medium kMedia[] = {
    {5, -1, 4}, {1, 10, 5}, {2, 16, 5}, {3, 22, 5}, {4, 28, 5}, {6, 34, 12}, {7, 47, 12},
};

const Medium* mediumOf(std::uint8_t row)
{
    for (const Medium& m : kMedia)
        if (m.row == row)
            return &m;
    return nullptr;
}

QString recordName(int code)
{
    return QStringLiteral("central-code/%1").arg(code);
}

// A code nobody taught: no infrared code, every sequence empty, cheer and boo off.
QByteArray blankCode(std::uint8_t model, int code)
{
    QByteArray record = wire::replyFrame(kRead, model, std::uint8_t(code), kCodeLength);
    for (int i = 0; i < 4; ++i)
        wire::put(record, kInfraredAt + i, 0xFF);
    return record;
}

// The size check catches a missing record, which comes back empty, as well as one of another
// length, so callers can rely on the fixed offsets.
QByteArray storedOrBlank(ControllerContext& ctx, int code)
{
    const QByteArray stored = ctx.state().record(recordName(code));
    return stored.size() == kCodeLength ? stored : blankCode(ctx.model(), code);
}

void putSequence(QByteArray& record, const Medium& medium, const QByteArray& bytes)
{
    const int count = std::min<int>(bytes.size(), medium.most);
    if (medium.countAt < 0) {
        // With no count byte, four 0xFF bytes stand for "no code"; a shorter code is padded with
        // zeros, so two bytes b0 b1 become b0 b1 0 0.
        for (int i = 0; i < 4; ++i)
            wire::put(record, kInfraredAt + i, i < count ? std::uint8_t(bytes[i]) : (count ? 0 : 0xFF));
        return;
    }
    wire::put(record, medium.countAt, std::uint8_t(count));
    // Fills the whole slot, so nothing of a longer earlier sequence stays behind the new one.
    for (int i = 0; i < medium.most; ++i)
        wire::put(record, medium.countAt + 1 + i, i < count ? std::uint8_t(bytes[i]) : 0);
}

// What a remote or panel button "sends" while learning: fixed per code, so tests can expect it.
QByteArray learnedBytes(int code, int count)
{
    QByteArray bytes;
    // Code 3 with count 5 gives 13 23 33 43 53 in hex. Only the low four bits of the code enter,
    // so code 19 gives the same bytes.
    for (int i = 0; i < count; ++i)
        bytes.append(char(std::uint8_t(0x10 * (i + 1) + (code & 0x0F))));
    return bytes;
}

}  // namespace

void installCentralModule(CommandRegistry& registry)
{
    registry.onCommand(kRead, [](const Unit& in, ControllerContext& ctx) {
        const int code = at(in.bytes, 4);
        if (code >= kCodeCount)
            return;
        QByteArray answer = storedOrBlank(ctx, code);
        // The record may have been stored under another model code; answerFrame() seals again
        // after this change.
        wire::put(answer, 3, ctx.model());
        ctx.answerFrame(answer);
    });

    registry.onCommand(kWrite, [](const Unit& in, ControllerContext& ctx) {
        const int code = at(in.bytes, 4);
        const std::uint8_t row = at(in.bytes, 5);
        const std::uint8_t count = at(in.bytes, 6);
        if (code >= kCodeCount)
            return;
        QByteArray record = storedOrBlank(ctx, code);
        if (row == kCheerAndBoo) {
            wire::put(record, kCheerAt, at(in.bytes, 7) == 1 ? 1 : 0);
            wire::put(record, kBooAt, at(in.bytes, 8) == 1 ? 1 : 0);
        } else if (const Medium* medium = mediumOf(row)) {
            // A count of 0xC0 plus the row means erase: for row 1, 1 - 0x40 wraps to 0xC1 as a
            // byte.
            const bool erase = count == std::uint8_t(row - 0x40);
            putSequence(record, *medium, erase ? QByteArray() : in.bytes.mid(7, std::min<int>(count, 12)));
        } else {
            return;
        }
        wire::sealFrame(record);
        ctx.state().records[recordName(code)] = record;
        ctx.markChanged();
    });

    registry.onCommand(kLearn, [](const Unit& in, ControllerContext& ctx) {
        const int code = at(in.bytes, 4);
        const std::uint8_t row = at(in.bytes, 5);
        // Row 0 is not in the table and so yields null; rows 6 and 7 are, but can only be written,
        // not learned.
        const Medium* medium = mediumOf(row);
        // Row 0 ends learning; nothing is answered.
        if (code >= kCodeCount || !medium || (row != kInfrared && row > 4))
            return;
        const QByteArray learned = learnedBytes(code, medium->most);
        QByteArray record = storedOrBlank(ctx, code);
        putSequence(record, *medium, learned);
        wire::sealFrame(record);
        ctx.state().records[recordName(code)] = record;
        ctx.markChanged();
        QByteArray answer = wire::replyFrame(kLearn, ctx.model(), std::uint8_t(code), kLearnedLength);
        // The answer carries the row, the count and then the bytes; the longest learnable
        // sequence, five bytes, ends at offset 11.
        wire::put(answer, 5, row);
        wire::put(answer, 6, std::uint8_t(learned.size()));
        for (int i = 0; i < learned.size(); ++i)
            wire::put(answer, 7 + i, std::uint8_t(learned[i]));
        ctx.answerFrame(answer);
    });

    registry.onUnit(UnitKind::CentralTestFrame, [](const Unit& in, ControllerContext& ctx) {
        ctx.state().records[QStringLiteral("central-test")] = in.bytes;
        ctx.markChanged();
    });
}

}  // namespace roomsim
