#pragma once
#include "vantor/link/frame_sender.h"
#include "vantor/page/dlg_base.h"

#include <array>
#include <cstdint>
#include <functional>

class CDataModel;
class CMyColorButton;
class QGridLayout;
class QPushButton;

// "效果灯测试" by groups: a button per enabled group, green while on and red while off, and
// all on / all off. Every group starts on at each opening.
class CDlgGlobalSettingEffectLightTest : public CDlgBase {
    Q_OBJECT
public:
    static constexpr int kGroups = 30;
    static constexpr int kPerRow = 5;
    static constexpr QRgb kOnFace = qRgb(0, 255, 0);
    static constexpr QRgb kOffFace = qRgb(255, 0, 0);

    CDlgGlobalSettingEffectLightTest(FrameSender& sender, const CDataModel& model,
                                     std::function<std::uint8_t()> modelCode, QWidget* parent = nullptr);

    // Sets every group on and shows the enabled groups' buttons, then runs modally.
    int exec() override;
    void prepare();

    // nullptr for a group the table does not enable.
    CMyColorButton* groupButton(int group) const;
    QPushButton* allOnButton() const { return allOn_; }
    QPushButton* allOffButton() const { return allOff_; }
    bool groupOn(int group) const { return on_[std::size_t(group - 1)]; }

private:
    void press(int group);
    void setAll(bool on);
    void paint(int group);

    FrameSender& sender_;
    const CDataModel& model_;
    std::function<std::uint8_t()> modelCode_;
    std::array<bool, kGroups> on_{};
    std::array<CMyColorButton*, kGroups> buttons_{};
    QGridLayout* grid_ = nullptr;
    QPushButton* allOn_ = nullptr;
    QPushButton* allOff_ = nullptr;
};
