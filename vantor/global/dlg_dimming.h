#pragma once
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"

#include <array>
#include <memory>

class DimmingSettings;
class QComboBox;
class QSlider;

// "调光设置": per dimmable circuit whether it is controllable and its lower and upper brightness
// limits. However the dialog is closed (Cancel, Esc, the title bar), the controller is told the
// dimming settings have ended, so it never stays in them.
class CDlgDimming : public CDlgBase {
    Q_OBJECT
public:
    static constexpr int kCircuits = 4;

    CDlgDimming(PageContext& context, QWidget* parent = nullptr);
    ~CDlgDimming() override;

    // Reads records 25 and 26 each time the dialog comes up.
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

    QComboBox* controllableCombo(int circuit) const { return controllable_[std::size_t(circuit)]; }
    QComboBox* lowerCombo(int circuit) const { return lowerCombo_[std::size_t(circuit)]; }
    QComboBox* upperCombo(int circuit) const { return upperCombo_[std::size_t(circuit)]; }
    QSlider* lowerSlider(int circuit) const { return lowerSlider_[std::size_t(circuit)]; }
    QSlider* upperSlider(int circuit) const { return upperSlider_[std::size_t(circuit)]; }

private:
    void showRecord(int record);
    void setLimit(QSlider* slider, QComboBox* combo, int value);

    PageContext& context_;
    std::unique_ptr<DimmingSettings> settings_;
    std::array<QComboBox*, kCircuits> controllable_{};
    std::array<QComboBox*, kCircuits> lowerCombo_{};
    std::array<QComboBox*, kCircuits> upperCombo_{};
    std::array<QSlider*, kCircuits> lowerSlider_{};
    std::array<QSlider*, kCircuits> upperSlider_{};
    bool filling_ = false;
};
