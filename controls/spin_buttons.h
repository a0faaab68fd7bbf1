#pragma once
#include <QWidget>

class QToolButton;

// A pair of up and down arrows beside a box (an up-down control). It only reports steps; the
// box it serves decides what a step means. It takes no focus and no wheel, so a wheel passing
// over it scrolls the page instead of editing.
class SpinButtons : public QWidget {
    Q_OBJECT
public:
    explicit SpinButtons(QWidget* parent = nullptr);

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    void stepped(int delta);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};
