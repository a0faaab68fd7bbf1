#pragma once
#include <QWidget>

#include <QList>

#include <array>

class CDlgTimeLineBase;
class CTimebar;
class QLabel;
class QPushButton;
class QScrollBar;
class TimeLineInput;
class TimeLineModel;

// The scrolling part: the left column (button 1298 and the group labels) beside the strips.
// Horizontally it scrolls in steps of 100 pixels (20 s) over 0 to 96 steps, vertically in
// steps of one row. The wheel scrolls 5 steps, the way the last scroll went.
class CDlgSoundControlTimeLineBase : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLabelWidth = 96;
    static constexpr int kHorizontalStep = 100;
    static constexpr int kHorizontalSteps = 96;
    static constexpr int kWheelSteps = 5;

    CDlgSoundControlTimeLineBase(TimeLineModel& model, TimeLineInput& input, QWidget* parent = nullptr);

    CDlgTimeLineBase* timeLine() const { return timeLine_; }
    QPushButton* leftButton() const { return leftButton_; }
    QPushButton* label(int group) const { return labels_[size_t(group - 1)]; }
    QScrollBar* horizontalBar() const { return horizontal_; }
    QScrollBar* verticalBar() const { return vertical_; }
    // Said in place of the rows while no group is in use.
    QLabel* noGroupsHint() const { return noGroups_; }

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
};

// The container a page places in its frame: the ruler on top, the scrolling part under it.
// Parts of a page, so plain widgets: the page table's dialogs stay the only pages.
class CDlgSoundControlTimeLine : public QWidget {
    Q_OBJECT
public:
    CDlgSoundControlTimeLine(TimeLineModel& model, TimeLineInput& input, QWidget* parent = nullptr);

    CTimebar* timebar() const { return timebar_; }
    CDlgSoundControlTimeLineBase* scrolling() const { return base_; }

private:
    CTimebar* timebar_;
    CDlgSoundControlTimeLineBase* base_;
};
