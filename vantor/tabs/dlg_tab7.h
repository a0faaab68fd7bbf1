#pragma once
#include "vantor/tabs/effect_tab_base.h"

#include <array>

// "其他控制": iris, frost, zoom, focus, prism, prism rotation, reset, ten custom channels and
// ten chosen colours, each usable only when the fixture has it.
class CDlgTab7 : public EffectTabBase {
    Q_OBJECT
public:
    static constexpr int kSliders = 27;
    explicit CDlgTab7(const EffectTabCall& call);

    // 0-6 the fixed channels, 7-16 the custom channels, 17-26 the chosen colours.
    QSlider* channelSlider(int i) const { return rows_[size_t(i)]->slider; }
    QLineEdit* channelEdit(int i) const { return rows_[size_t(i)]->edit; }

protected:
    void fill(const QByteArray& record) override;

private:
    std::array<SliderRow*, kSliders> rows_{};
};
