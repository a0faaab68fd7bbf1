#pragma once
#include "vantor/tabs/effect_tab_base.h"

#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;

// "RGB色彩1" to "RGB色彩3": the colour, gradient type and speed, fade or hard cut, and which of
// R, G and B take part in the automatic run.
class CDlgTab4 : public EffectTabBase {
    Q_OBJECT
public:
    explicit CDlgTab4(const EffectTabCall& call);

    QComboBox* gradientCombo() const { return gradient_; }
    QPushButton* gradientButton() const { return gradientButton_; }
    QCheckBox* fadeBox() const { return fade_; }
    QCheckBox* hardCutBox() const { return hardCut_; }
    // 0 R, 1 G, 2 B.
    QCheckBox* autoBox(int i) const { return auto_[size_t(i)]; }

protected:
    void fill(const QByteArray& record) override;

private:
    void rebuildGradientList();
    void openGradient();
    int autoMask() const;

    QComboBox* gradient_ = nullptr;
    QPushButton* gradientButton_ = nullptr;
    QCheckBox* fade_ = nullptr;
    QCheckBox* hardCut_ = nullptr;
    std::array<QCheckBox*, 3> auto_{};
};
