#pragma once
#include <array>

// The records a program page, its time line and the block editors share. Times are whole
// seconds; -1 marks an empty slot.
namespace time_line {

// On screen at the first zoom; the zoom changes it (TimeLineModel::pixelsPerSecond).
inline constexpr int kPixelsPerSecond = 5;
inline constexpr int kLatestSecond = 2000;
inline constexpr int kBlocksPerRow = 20;
inline constexpr int kGroupRows = 30;
inline constexpr int kRows = kGroupRows + 1;  // row 0 is the master row
inline constexpr int kMaxSegments = 10;
inline constexpr int kNewBlockSeconds = 10;
// An edge is grabbed this many pixels either side of it, at any zoom.
inline constexpr int kEdgeGrabPixels = 4;

inline bool isGroup(int group)
{
    return group >= 1 && group <= kGroupRows;
}

inline bool isBlock(int block)
{
    return block >= 1 && block <= kBlocksPerRow;
}

}  // namespace time_line

// 0 sound master (consecutive slices), 1 sound group, 2 effect master (recording segments),
// 3 effect group (free blocks), 4 before a page set the kinds.
enum class RowKind { SoundMaster = 0, SoundGroup = 1, EffectMaster = 2, EffectGroup = 3, Unset = 4 };

enum class TimeLineMode { Effect, Sound };

struct TimeBlock {
    int start = -1;
    int end = -1;
    // Recording segments only: where on the program's time line the part start..end plays.
    int position = 0;

    int playedEnd() const { return position + end - start; }
    bool operator==(const TimeBlock&) const = default;
};

struct TimeLineRow {
    int number = 0;  // 0 master, n group n
    RowKind kind = RowKind::Unset;
    // Effect mode: 1 disabled, 0 enabled. Sound mode: 1 scene effect, 0 edited effect.
    std::array<int, time_line::kBlocksPerRow> flags{};
    std::array<bool, time_line::kBlocksPerRow> selected{};
    std::array<TimeBlock, time_line::kBlocksPerRow> blocks{};
    int count = 0;

    // Back to the empty row: no blocks, all flags 0.
    void clear()
    {
        flags.fill(0);
        selected.fill(false);
        blocks.fill(TimeBlock{});
        count = 0;
    }
};

// Mode chosen on the page (effect 1-16, sound 1-10; 0 none), group row and block of the editor.
struct TimeLineSelection {
    int mode = 0;
    int row = 0;
    int block = 0;
};
