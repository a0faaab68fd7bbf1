#pragma once
#include <QByteArray>

#include <cstdint>
#include <optional>

// What every scene program answer of a block carries in its head, and the block's programming
// state, which travels in the manual tab's record (sub-command 0x0B, 64 bytes).
namespace block_program_record {

struct Header {
    int group = 0;
    int block = 0;  // 0 from a controller that leaves it empty
    int librarySlot = 0;
    int fixtureCount = 0;
};
Header headerOf(const QByteArray& answer);
std::uint8_t subOf(const QByteArray& frame);
// The tabs' records (not the slot lists 0xA7 and 0xA8, laid out otherwise).
bool isProgramRecord(std::uint8_t sub);
// A record sent back as written (action byte 1) rather than read.
bool isWriteEcho(const QByteArray& answer);

inline constexpr std::uint8_t kManualSub = 0x0B;
inline constexpr int kManualLength = 64;
bool isManualRecord(const QByteArray& answer);
bool manualState(const QByteArray& manualRecord);
void setManualState(QByteArray& manualRecord, bool manual);
// The received manual record written back for (mode, group, block) with the state set; the
// rest of the record goes back as received.
QByteArray manualStateWrite(const QByteArray& received, std::uint8_t model, int mode, int group, int block, bool manual);

}  // namespace block_program_record
