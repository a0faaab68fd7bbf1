/*
 * Holds the changes to the time line's state that need more than an assignment, and tells the
 * views through signals. Changes to rows, groups, clipboard, markers and zoom emit the matching
 * signal here, while setRecordingLength emits nothing. Rows changed through editRow or setState
 * stay unannounced until the caller uses touchRow or touchAll.
 */
#include "vantor/timeline/time_line_model.h"

#include "common/gbk_text.h"

#include <algorithm>

using namespace time_line;

namespace {
// Group names are at most 16 GBK bytes on the wire; a longer one is cut at a whole character.
QString cutToBytes(const QString& text, int maxBytes)
{
    QString cut;
    for (const QChar c : text) {
        // Re-encoding the whole text finds the byte count: eight Chinese characters take 16 bytes,
        // and a ninth would make 18 and ends the loop.
        if (gbk::encode(cut + c).size() > maxBytes)
            break;
        cut += c;
    }
    return cut;
}
}  // namespace

bool TimeLineModel::Clipboard::valid() const
{
    return mode >= 1 && mode <= 16 && isGroup(row) && block >= 1 && block <= kBlocksPerRow;
}

TimeLineModel::TimeLineModel(QObject* parent) : QObject(parent)
{
    for (int i = 0; i < kRows; ++i)
        rows_[size_t(i)].number = i;
    states_.fill(RowState::Unread);
    for (int g = 1; g <= kGroupRows; ++g)
        labels_[size_t(g - 1)] = QStringLiteral("组%1").arg(g);
}

void TimeLineModel::setUp(TimeLineMode mode, RowKind masterKind, RowKind groupKind)
{
    mode_ = mode;
    rows_[0].kind = masterKind;
    for (int i = 1; i < kRows; ++i)
        rows_[size_t(i)].kind = groupKind;
    emit rowsChanged();
}

void TimeLineModel::clearAll()
{
    // Clearing a row keeps its number and kind, so setUp need not run again; groups, labels and
    // clipboard stay too.
    for (TimeLineRow& row : rows_)
        row.clear();
    states_.fill(RowState::Unread);
    recordingLength_ = 0;
    emit rowsChanged();
}

void TimeLineModel::setGroups(const std::array<bool, kGroupRows>& inUse, const std::array<QString, kGroupRows>& names)
{
    // Rebuilt in ascending order, which the strips' layout and the Up and Down keys follow.
    visible_.clear();
    for (int g = 1; g <= kGroupRows; ++g) {
        if (inUse[size_t(g - 1)])
            visible_.push_back(g);
        const QString name = cutToBytes(names[size_t(g - 1)], 16);
        labels_[size_t(g - 1)] = name.isEmpty() ? QStringLiteral("组%1").arg(g) : name;
    }
    emit layoutChanged();
}

bool TimeLineModel::isVisible(int group) const
{
    return std::find(visible_.begin(), visible_.end(), group) != visible_.end();
}

void TimeLineModel::setRecordingLength(int seconds)
{
    recordingLength_ = std::clamp(seconds, 0, kLatestSecond);
}

void TimeLineModel::setClipboard(const Clipboard& clipboard)
{
    // Both rows need a repaint: the old one loses its blue source block, the new one gains it.
    const int old = clipboard_.row;
    clipboard_ = clipboard;
    if (isGroup(old))
        emit rowChanged(old);
    if (isGroup(clipboard.row) && clipboard.row != old)
        emit rowChanged(clipboard.row);
}

void TimeLineModel::showMarkers(int startSecond, int endSecond, bool guides)
{
    markers_ = Markers{true, startSecond, endSecond, guides};
    emit markersChanged();
}

void TimeLineModel::hideMarkers()
{
    // Guides can outlast the markers, so both flags must be off before there is nothing to do.
    if (!markers_.shown && !markers_.guides)
        return;
    markers_ = Markers{};
    emit markersChanged();
}

void TimeLineModel::setPixelsPerSecond(int pixels)
{
    if (pixels < 1 || pixels == pixelsPerSecond_)
        return;
    pixelsPerSecond_ = pixels;
    emit zoomChanged();
}

void TimeLineModel::selectOnly(int row, int block)
{
    if (row < 0 || row >= time_line::kRows || block < 0 || block >= rows_[size_t(row)].count)
        return;
    for (TimeLineRow& r : rows_)
        r.selected.fill(false);
    rows_[size_t(row)].selected[size_t(block)] = true;
    const int previous = highlighted_;
    highlighted_ = row;
    // Only two rows are repainted although selections are cleared everywhere, so an earlier
    // selection is expected in the highlighted row.
    emit rowChanged(previous);
    emit rowChanged(row);
}
