#pragma once
#include "controls/my_color_button.h"

// A scene selector: a colour button whose caption may have two lines (number over name).
class SceneButton : public CMyColorButton {
    Q_OBJECT
public:
    SceneButton(int scene, QWidget* parent = nullptr);
    int scene() const { return scene_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int scene_;
    bool selected_ = false;
};
