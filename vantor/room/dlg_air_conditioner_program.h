#pragma once
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"
#include "vantor/room/air_conditioner_editor.h"

#include <array>
#include <memory>

class ExhaustFanPicture;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The air-conditioner page: unit 1 operated live, and how the controller drives the unit and
// starts it with the room. State and frames live in AirConditionerEditor; this class maps the
// controls onto it. Controls react to the user's own actions only, so what an answer shows is
// never sent back.
class CDlgAirConditionerProgram : public CDlgBase {
    Q_OBJECT
public:
    CDlgAirConditionerProgram(PageContext& context, QWidget* parent = nullptr);
    ~CDlgAirConditionerProgram() override;

    AirConditionerEditor& editor() { return *editor_; }
    void onShownByRibbon() override { editor_->readAll(); }

    // Controls, for the view and for tests. Modes and speeds by index, as listed.
    QRadioButton* modeRadio(int index) const { return modes_.at(std::size_t(index)); }
    QRadioButton* fanSpeedRadio(int index) const { return speeds_.at(std::size_t(index)); }
    QComboBox* setTemperatureCombo() const { return setTemperature_; }
    QLabel* roomTemperatureText() const { return roomTemperature_; }
    QPushButton* exhaustButton() const { return exhaust_; }
    ExhaustFanPicture* exhaustPicture() const { return exhaustPicture_; }
    QComboBox* fanTypeCombo() const { return fanType_; }
    QRadioButton* panelSensorRadio() const { return panelSensor_; }
    QRadioButton* unitSensorRadio() const { return unitSensor_; }
    QComboBox* centralModeCombo() const { return centralMode_; }
    QComboBox* addressCombo() const { return address_; }
    QPushButton* splitUnitTestButton() const { return splitUnitTest_; }
    QRadioButton* defaultsOnRadio() const { return defaultsOn_; }
    QRadioButton* defaultsOffRadio() const { return defaultsOff_; }
    QComboBox* defaultModeCombo() const { return defaultMode_; }
    QComboBox* defaultFanSpeedCombo() const { return defaultFanSpeed_; }
    QComboBox* defaultSetTemperatureCombo() const { return defaultSetTemperature_; }
    QComboBox* defaultCurrentTemperatureCombo() const { return defaultCurrentTemperature_; }
    QComboBox* defaultExhaustCombo() const { return defaultExhaust_; }
    QPushButton* factoryButton() const { return factory_; }
    QPushButton* readButton() const { return read_; }

private:
    QWidget* buildLiveControl();
    QWidget* buildType();
    QWidget* buildDefaults();
    QWidget* buildFactoryAndRefresh();
    void connectControls();
    void showLive();
    void showSettings();
    void applyEnabling(bool connected);
    void askRestoreFactory();

    PageContext& context_;
    std::unique_ptr<AirConditionerEditor> editor_;

    std::array<QRadioButton*, 3> modes_{};
    std::array<QRadioButton*, 5> speeds_{};
    QComboBox* setTemperature_ = nullptr;
    QLabel* roomTemperature_ = nullptr;
    QPushButton* exhaust_ = nullptr;
    ExhaustFanPicture* exhaustPicture_ = nullptr;
    QComboBox* fanType_ = nullptr;
    QRadioButton* panelSensor_ = nullptr;
    QRadioButton* unitSensor_ = nullptr;
    QComboBox* centralMode_ = nullptr;
    QComboBox* address_ = nullptr;
    QPushButton* splitUnitTest_ = nullptr;
    QPushButton* introduction_ = nullptr;
    QRadioButton* defaultsOn_ = nullptr;
    QRadioButton* defaultsOff_ = nullptr;
    QComboBox* defaultMode_ = nullptr;
    QComboBox* defaultFanSpeed_ = nullptr;
    QComboBox* defaultSetTemperature_ = nullptr;
    QComboBox* defaultCurrentTemperature_ = nullptr;
    QComboBox* defaultExhaust_ = nullptr;
    QPushButton* factory_ = nullptr;
    QPushButton* read_ = nullptr;
    QList<QWidget*> writingCombos_;
};

// The page table's entry for "空调设置".
CDlgBase* makeAirConditionerProgramPage(PageContext& context, QWidget* parent);
