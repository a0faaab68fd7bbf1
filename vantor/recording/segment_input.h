#pragma once
#include <QString>

#include <optional>

// What the segment dialog makes of its two edits before the time line places the segment.
namespace segment_input {

struct PlayedRange {
    int start = 0;
    int end = 0;
};

// Whole seconds; text that is not a number reads as 0.
int readSeconds(const QString& text);
// Nothing when the range is not start >= 0, end <= recordingLength, start < end.
std::optional<PlayedRange> check(const QString& start, const QString& end, int recordingLength);
// "新建-时间块3", "编辑-时间块2".
QString caption(bool isNew, int segment);

}  // namespace segment_input
