#pragma once
#include <QByteArray>

#include <compare>
#include <cstdint>
#include <map>

// The scene programs of a mode's time blocks, one record per (group, block, sub-command, and
// for the manual record its step), kept in a section after the fixed layout of the mode's effect
// file. The section starts with a tag; a file without it (older files, empty modes) has no
// programs; a section of the first layout (no step) holds step 1 of each manual record.
namespace roomsim::block_programs {

struct Key {
    int group = 0;       // 1-30
    int block = 0;       // 1-20
    std::uint8_t sub = 0;
    int step = 0;        // the manual record's step, 1-32; 0 for the other records
    auto operator<=>(const Key&) const = default;
};

inline constexpr std::uint8_t kManualSub = 0x0B;
inline constexpr int kSteps = 32;
// The step a manual record is kept under: byte 12 of its frame, 1 when it names none.
int stepOf(std::uint8_t sub, int stepByte);

struct Slot {
    int group = 0;
    int block = 0;
};

// The record bytes from byte 12 up to (not including) the checksum.
using Programs = std::map<Key, QByteArray>;

inline constexpr int kFirstField = 12;

// The scene program records of a block: sub-command of 0x61 and frame length.
struct RecordKind {
    std::uint8_t sub;
    int length;
};
inline constexpr RecordKind kRecordKinds[] = {
    {0x01, 32},                          // motion
    {0x51, 32}, {0x52, 32},              // dimming 1, 2
    {0x21, 32}, {0x22, 32},              // colour plate 1, 2
    {0x31, 32}, {0x32, 32}, {0x33, 32},  // RGB colour 1-3
    {0x41, 32}, {0x42, 32},              // pattern wheel 1, 2
    {0x03, 32},                          // speed
    {0x0A, 64},                          // other control
    {0x0B, 64},                          // manual programming, with the block's manual/graphic state
    {0xA9, 30},                          // the motion tab's custom points (kept from byte 11)
};

// The custom points frame addresses its block in bytes 6-8 and starts its fields at byte 11.
inline constexpr std::uint8_t kCustomPointsSub = 0xA9;
inline constexpr int kCustomPointsFirstField = 11;

// Frame length of a scene program record of this sub-command, 0 for any other.
int recordLength(std::uint8_t sub);
int bodyLength(std::uint8_t sub);
bool isProgramSub(std::uint8_t sub);
bool isBlockAddress(int group, int block);

// Reads the section of a mode's effect file; a damaged or foreign tail yields the records
// before it.
Programs programsOf(const QByteArray& file);
// The file with its section replaced by `programs` (none: no section at all).
QByteArray withPrograms(const QByteArray& file, const Programs& programs);

// Every record of `source` in `from` onto `target` in `to`, replacing the target's records
// (`from` and `to` may be the same).
void copyBlock(const Programs& from, Slot source, Programs& to, Slot target);

}  // namespace roomsim::block_programs
