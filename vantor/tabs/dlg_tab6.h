#pragma once
#include "vantor/tabs/effect_tab_base.h"

// "速度": one or two motion speeds, as many as the fixture has speed channels.
class CDlgTab6 : public EffectTabBase {
    Q_OBJECT
public:
    explicit CDlgTab6(const EffectTabCall& call);

    QSlider* speedSlider(int i) const { return rows_[size_t(i - 1)]->slider; }
    QLineEdit* speedEdit(int i) const { return rows_[size_t(i - 1)]->edit; }

protected:
    void fill(const QByteArray& record) override;

private:
    std::array<SliderRow*, 2> rows_{};
};
