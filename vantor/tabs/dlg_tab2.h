#pragma once
#include "vantor/tabs/effect_tab_base.h"

#include <array>

class QCheckBox;

// "调光效果1", "调光效果2": brightness, shutter and strobe, each switched off by its box (255).
// The effect, fade, hard cut, split, speed and time difference are not shown; they go back as
// the controller holds them (or as first set).
class CDlgTab2 : public EffectTabBase {
    Q_OBJECT
public:
    explicit CDlgTab2(const EffectTabCall& call);

    // 0 brightness, 1 shutter, 2 strobe.
    QCheckBox* levelBox(int i) const { return boxes_[size_t(i)]; }
    QSlider* levelSlider(int i) const { return rows_[size_t(i)]->slider; }

protected:
    void fill(const QByteArray& record) override;

private:
    void showLevel(int i, bool on);

    std::array<QCheckBox*, 3> boxes_{};
    std::array<SliderRow*, 3> rows_{};
};
