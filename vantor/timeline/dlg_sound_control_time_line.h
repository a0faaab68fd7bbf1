#pragma once
#include <QWidget>

#include <QList>

#include <array>

class CDlgTimeLineBase;
class CTimebar;
class QLabel;
class QPushButton;
class QScrollBar;
class QToolButton;
class TimeLineInput;
class TimeLineModel;

// The scrolling part: the left column (button 1298 and the group labels) beside the strips.
// Horizontally it scrolls in pixels, in steps of 100 pixels, as far as the time line's end at
// the zoom; vertically in steps of one row, and only when the rows do not all fit. The wheel
// scrolls 5 steps, the way the last scroll went; with Ctrl it zooms.
class CDlgSoundControlTimeLineBase : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLabelWidth = 96;
    static constexpr int kHorizontalStep = 100;
    static constexpr int kWheelSteps = 5;

    CDlgSoundControlTimeLineBase(TimeLineModel& model, TimeLineInput& input, QWidget* parent = nullptr);

    CDlgTimeLineBase* timeLine() const { return timeLine_; }
    QPushButton* leftButton() const { return leftButton_; }
    QPushButton* label(int group) const { return labels_[size_t(group - 1)]; }
    QScrollBar* horizontalBar() const { return horizontal_; }
    QScrollBar* verticalBar() const { return vertical_; }
    // Said in place of the rows while no group is in use.
    QLabel* noGroupsHint() const { return noGroups_; }

    // One zoom level in or out, about the middle of the view.
    void zoomIn();
    void zoomOut();
    // To `pixelsPerSecond`, keeping the time `viewX` pixels into the view where it is.
    void zoomAt(int viewX, int pixelsPerSecond);

signals:
    void horizontalScrolled(int pixels);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();
    void updateVerticalRange();
    void updateHorizontalRange();
    // Geometry of the view and the scroll bars; the vertical bar only while it has a range.
    void placeBars();
    void place();
    // Scrolls so that `area` of the strips is in view.
    void reveal(const QRect& area);

    TimeLineModel& model_;
    QWidget* view_;
    QWidget* column_;
    CDlgTimeLineBase* timeLine_;
    QPushButton* leftButton_;
    std::array<QPushButton*, 30> labels_{};
    QScrollBar* horizontal_;
    QScrollBar* vertical_;
    QLabel* noGroups_;
    bool lastHorizontal_ = false;
    bool verticalShown_ = true;
};

// The container a page places in its frame: the ruler on top, the scrolling part under it.
// Parts of a page, so plain widgets: the page table's dialogs stay the only pages.
class CDlgSoundControlTimeLine : public QWidget {
    Q_OBJECT
public:
    CDlgSoundControlTimeLine(TimeLineModel& model, TimeLineInput& input, QWidget* parent = nullptr);

    CTimebar* timebar() const { return timebar_; }
    CDlgSoundControlTimeLineBase* scrolling() const { return base_; }
    QToolButton* zoomInButton() const { return zoomIn_; }
    QToolButton* zoomOutButton() const { return zoomOut_; }

private:
    void enableZoomButtons();

    TimeLineModel& model_;
    CTimebar* timebar_;
    CDlgSoundControlTimeLineBase* base_;
    QToolButton* zoomIn_;
    QToolButton* zoomOut_;
};
