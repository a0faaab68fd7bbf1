/*
 * Turns the span a block is shown at into three lines of text, or an empty string for an index
 * outside the row.
 */
#include "vantor/timeline/block_tip.h"

#include "vantor/timeline/drag_rules.h"

QString blockTip(const TimeLineRow& row, int block)
{
    if (block < 0 || block >= row.count)
        return {};
    const drag_rules::Span span = drag_rules::shownSpan(row, block);
    return QStringLiteral("开始：%1 秒\n结束：%2 秒\n长度：%3 秒").arg(span.from).arg(span.to).arg(span.to - span.from);
}
