/*
 * Turns the two typed texts of a segment into a range of seconds that fits the recording, or
 * nothing, and words the caption.
 */
#include "vantor/recording/segment_input.h"

#include "vantor/timeline/recording_segments.h"

namespace segment_input {

int readSeconds(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

std::optional<PlayedRange> check(const QString& start, const QString& end, int recordingLength)
{
    // An empty end reads as 0, so "5" and "" give 5..0, refused because start must be below end.
    const PlayedRange range{readSeconds(start), readSeconds(end)};
    if (!recording_segments::inRange(range.start, range.end, recordingLength))
        return std::nullopt;
    return range;
}

QString caption(bool isNew, int segment)
{
    return QStringLiteral("%1-时间块%2").arg(isNew ? QStringLiteral("新建") : QStringLiteral("编辑")).arg(segment);
}

}  // namespace segment_input
