#pragma once
#include <QWidget>

class TimeLineModel;

// The ruler over the time line: the seconds in view from the horizontal scroll offset, and the
// red markers at the edges of the block being dragged. It does not react to the mouse.
class CTimebar : public QWidget {
    Q_OBJECT
public:
    CTimebar(const TimeLineModel& model, QWidget* parent = nullptr);

    void setScrollPixels(int pixels);
    int scrollPixels() const { return scroll_; }
    // Where the time line's x = 0 lies in the ruler (the width of the label column).
    void setOriginX(int x);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TimeLineModel& model_;
    int scroll_ = 0;
    int originX_ = 0;
};
