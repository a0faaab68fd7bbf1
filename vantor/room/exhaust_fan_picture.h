#pragma once
#include <QTimer>
#include <QWidget>

// The exhaust fan, 30 by 30 pixels: still while the fan is off, turning while it runs.
class ExhaustFanPicture : public QWidget {
    Q_OBJECT
public:
    explicit ExhaustFanPicture(QWidget* parent = nullptr);

    void setRunning(bool running);
    bool isRunning() const { return turning_.isActive(); }
    QSize sizeHint() const override { return {30, 30}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer turning_;
    int angle_ = 0;
};
