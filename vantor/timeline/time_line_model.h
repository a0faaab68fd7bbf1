#pragma once
#include "vantor/timeline/time_line_types.h"

#include <QObject>
#include <QString>

#include <array>
#include <vector>

// What the time line shows: the master row and the 30 group rows, which groups are in use and
// their labels, the clipboard, the highlighted row and the ruler markers. Painting reads only
// this; the mode's editor (effect or sound) changes it and says what changed.
class TimeLineModel : public QObject {
    Q_OBJECT
public:
    // Whether a group row holds what the controller holds.
    enum class RowState {
        Unread,      // not answered since the mode was chosen: nothing may be written from it
        Known,
        Incomplete,  // the answer could not carry all its blocks: shown, never written back
    };
    struct Clipboard {
        int mode = 0;
        int row = 0;
        int block = 0;
        bool valid() const;
    };
    // Ruler markers and guide lines, in seconds of the time line (0: no marker there); nothing
    // shown when hidden.
    struct Markers {
        bool shown = false;
        int startSecond = 0;
        int endSecond = 0;
        bool guides = false;
    };

    explicit TimeLineModel(QObject* parent = nullptr);

    TimeLineMode mode() const { return mode_; }
    // Once, by the page: the mode and the kinds of the master and group rows.
    void setUp(TimeLineMode mode, RowKind masterKind, RowKind groupKind);

    const TimeLineRow& row(int number) const { return rows_[size_t(number)]; }
    TimeLineRow& editRow(int number) { return rows_[size_t(number)]; }
    const std::array<TimeLineRow, time_line::kRows>& rows() const { return rows_; }
    RowState state(int group) const { return states_[size_t(group)]; }
    void setState(int group, RowState state) { states_[size_t(group)] = state; }
    // Every group row emptied and unread; the master row emptied.
    void clearAll();

    // Groups in use, packed from the top in group order, and their labels.
    void setGroups(const std::array<bool, time_line::kGroupRows>& inUse, const std::array<QString, time_line::kGroupRows>& names);
    const std::vector<int>& visibleGroups() const { return visible_; }
    bool isVisible(int group) const;
    QString label(int group) const { return labels_[size_t(group - 1)]; }

    int recordingLength() const { return recordingLength_; }
    void setRecordingLength(int seconds);

    const Clipboard& clipboard() const { return clipboard_; }
    void setClipboard(const Clipboard& clipboard);
    // The page's mode: the clipboard source is painted only in the mode it was copied in.
    int pageMode() const { return pageMode_; }
    void setPageMode(int mode) { pageMode_ = mode; }

    int highlightedRow() const { return highlighted_; }
    void setHighlightedRow(int row) { highlighted_ = row; }

    const Markers& markers() const { return markers_; }
    void showMarkers(int startSecond, int endSecond, bool guides);
    void hideMarkers();

    // The zoom: how many screen pixels one second takes.
    int pixelsPerSecond() const { return pixelsPerSecond_; }
    void setPixelsPerSecond(int pixels);

    // Block `block` (0-based) of `row` becomes the only selected block, and `row` the highlighted
    // row; the rows whose look changes are repainted.
    void selectOnly(int row, int block);

    // Tell the views.
    void touchRow(int row) { emit rowChanged(row); }
    void touchAll() { emit rowsChanged(); }

signals:
    void rowChanged(int row);
    void rowsChanged();
    void layoutChanged();
    void markersChanged();
    void zoomChanged();

private:
    TimeLineMode mode_ = TimeLineMode::Effect;
    std::array<TimeLineRow, time_line::kRows> rows_{};
    std::array<RowState, time_line::kRows> states_{};
    std::vector<int> visible_;
    std::array<QString, time_line::kGroupRows> labels_;
    int recordingLength_ = 0;
    Clipboard clipboard_;
    int pageMode_ = 0;
    int highlighted_ = 0;
    Markers markers_;
    int pixelsPerSecond_ = time_line::kPixelsPerSecond;
};
