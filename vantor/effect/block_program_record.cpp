/*
 * Reads and patches one-byte fields of a block's scene program frames, with a single set of Field
 * constants for reading and writing. Answers are taken apart by small functions that keep no
 * state, and manualStateWrite turns a received manual record into a complete write frame. The
 * caller therefore has to supply the record that the write builds on.
 */
#include "vantor/effect/block_program_record.h"

#include "common/controller_protocol.h"
#include "vantor/link/field_table.h"

namespace block_program_record {

namespace {
constexpr Field kSub{4, 1};
constexpr Field kAction{5, 1};
constexpr Field kMode{7, 1};
constexpr Field kGroup{8, 1};
constexpr Field kBlock{9, 1};
constexpr Field kLibrarySlot{10, 1};
constexpr Field kFixtureCount{11, 1};
constexpr Field kState{15, 1};
constexpr std::uint8_t kManual = 1;
constexpr std::uint8_t kWrite = 1;
}  // namespace

Header headerOf(const QByteArray& answer)
{
    return Header{int(readField(answer, kGroup)), int(readField(answer, kBlock)), int(readField(answer, kLibrarySlot)),
                  int(readField(answer, kFixtureCount))};
}

std::uint8_t subOf(const QByteArray& frame)
{
    return std::uint8_t(readField(frame, kSub));
}

bool isProgramRecord(std::uint8_t sub)
{
    for (std::uint8_t tab : {0x01, 0x03, 0x0A, 0x0B, 0x21, 0x22, 0x31, 0x32, 0x33, 0x41, 0x42, 0x51, 0x52})
        if (sub == tab)
            return true;
    return false;
}

bool isWriteEcho(const QByteArray& answer)
{
    return readField(answer, kAction) == kWrite;
}

bool isManualRecord(const QByteArray& answer)
{
    return readField(answer, kSub) == kManualSub;
}

bool manualState(const QByteArray& manualRecord)
{
    return readField(manualRecord, kState) == kManual;
}

// A record of 15 bytes or fewer does not reach the state byte and is left unchanged.
void setManualState(QByteArray& manualRecord, bool manual)
{
    if (manualRecord.size() > kState.offset)
        writeField(manualRecord, kState, manual ? kManual : 0);
}

QByteArray manualStateWrite(const QByteArray& received, std::uint8_t model, int mode, int group, int block, bool manual)
{
    // left() cuts a longer answer to 64 bytes and the append fills a shorter one with zeros, so 40
    // received bytes gain 24. The fixed positions written below then all exist.
    QByteArray frame = received.left(kManualLength);
    frame.append(QByteArray(kManualLength - frame.size(), '\0'));
    frame[0] = char(0xFA);
    frame[1] = char(kManualLength);
    frame[2] = char(0x61);
    frame[3] = char(model);
    writeField(frame, kSub, kManualSub);
    writeField(frame, kAction, kWrite);
    writeField(frame, kMode, std::uint32_t(mode));
    writeField(frame, kGroup, std::uint32_t(group));
    writeField(frame, kBlock, std::uint32_t(block));
    writeField(frame, kState, manual ? kManual : 0);
    // Comes last because it is computed over the bytes changed above; the result goes into byte
    // 63.
    frame[kManualLength - 1] = char(controller_protocol::checksum(frame, kManualLength - 1));
    return frame;
}

}  // namespace block_program_record
