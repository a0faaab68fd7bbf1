#pragma once
#include <QWidget>

#include <array>

class QFrame;
class TimeLineInput;
class TimeLineModel;

// One row's strip: paints the row from the model and hands the mouse to the mode's editor.
class CMyStatic : public QWidget {
    Q_OBJECT
public:
    CMyStatic(const TimeLineModel& model, TimeLineInput& input, int row, QWidget* parent = nullptr);
    int row() const { return row_; }

    // The block the keyboard is on (0-based), -1 for the free space after the last block.
    int keyBlock() const { return keyBlock_; }
    // Puts the keyboard on the block nearest to second-pixel x.
    void setKeyBlockNear(int x);
    // Where the keyboard's menu opens: the key block's middle, or past the last block.
    int keyX() const;

signals:
    void menuRequested(int row, int x, const QPoint& globalPos);
    // Up and Down leave the strip for the neighbouring visible one.
    void stepFocus(int row, int step, int x);
    void wantsVisible(const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Hovering a block tells its start, end and length.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showCursorFor(int x);
    QRect keyArea() const;
    void moveKeyBlock(int step);
    void openKeyboardMenu();

    const TimeLineModel& model_;
    TimeLineInput& input_;
    int row_;
    bool pressed_ = false;
    int keyBlock_ = -1;
};

// The master strip and the 30 group strips, packed from the top in group order, with the two
// guide lines across them. Every row takes 35 pixels; x = 0 is second 0, and the width
// follows the zoom.
class CDlgTimeLineBase : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowPitch = 35;
    static constexpr int kStripHeight = 30;

    CDlgTimeLineBase(TimeLineModel& model, TimeLineInput& input, QWidget* parent = nullptr);

    CMyStatic* strip(int row) const { return strips_[size_t(row)]; }
    // Places the strips of the groups in use.
    void relayout();

signals:
    void menuRequested(int row, int x, const QPoint& globalPos);
    // In this widget's coordinates: what the keyboard moved onto.
    void wantsVisible(const QRect& area);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void placeGuides();
    void focusNeighbour(int row, int step, int x);
    void selectForMenu(int row, int x, const QPoint& globalPos);

    TimeLineModel& model_;
    TimeLineInput& input_;
    std::array<CMyStatic*, 31> strips_{};
    std::array<QFrame*, 2> guides_{};
};
