#pragma once
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"
#include "vantor/scene/circuit_availability.h"
#include "vantor/scene/light_scene_editor.h"

#include <QMap>

#include <array>
#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class SceneButton;
class UserPrompts;

// The scene configuration page: the 36 scenes' light circuits, brightness, modes and function
// settings edited live on the controller, and scenes triggered in test mode. All state and
// frames live in LightSceneEditor; this class only maps controls onto it.
class LinkStatus;

class CDlgLightScene : public CDlgBase {
    Q_OBJECT
public:
    CDlgLightScene(PageContext& context, QWidget* parent = nullptr);
    ~CDlgLightScene() override;

    LightSceneEditor& editor() { return *editor_; }
    // The ribbon showed the page: highlight the scene and read its records.
    void requestCurrentScene();
    void onShownByRibbon() override { requestCurrentScene(); }

    // Controls, for the view and for tests. Circuits are numbered 1 to 12.
    SceneButton* sceneButton(int scene) const { return sceneButtons_.value(scene); }
    QRadioButton* programmingRadio() const { return programming_; }
    QRadioButton* testRadio() const { return test_; }
    QPushButton* brightnessUpButton() const { return brightnessUp_; }
    QPushButton* brightnessDownButton() const { return brightnessDown_; }
    QLabel* brightnessText() const { return brightnessText_; }
    // Says why the editing controls are disabled (no scene chosen, test mode) or which scene
    // they edit.
    QLabel* editingHint() const { return editingHint_; }
    QPushButton* allOnButton() const { return allOn_; }
    QPushButton* allOffButton() const { return allOff_; }
    QComboBox* stateCombo(int circuit) const { return circuits_.at(circuit - 1).state; }
    QSlider* circuitSlider(int circuit) const { return circuits_.at(circuit - 1).slider; }
    // Position 0 is the top of a circuit slider (full brightness), 100 the bottom.
    int circuitSliderPosition(int circuit) const;
    QComboBox* brightnessCombo(int circuit) const { return circuits_.at(circuit - 1).brightness; }
    QSlider* globalSlider() const { return globalSlider_; }
    QComboBox* globalCombo() const { return globalCombo_; }
    QRadioButton* switchFixedRadio() const { return switchFixed_; }
    QRadioButton* switchSwitchRadio() const { return switchSwitch_; }
    QRadioButton* brightnessFixedRadio() const { return brightnessFixed_; }
    QRadioButton* brightnessInheritRadio() const { return brightnessInherit_; }
    QComboBox* sourceCombo() const { return sourceCombo_; }
    QPushButton* copyButton() const { return copy_; }
    QComboBox* functionCombo(FunctionField field) const;
    QRadioButton* continuationOnRadio() const { return continuationOn_; }
    QRadioButton* continuationOffRadio() const { return continuationOff_; }

private:
    void tell(const QString& text);
    bool askYesNo(const QString& text);

    struct CircuitControls {
        QComboBox* state = nullptr;
        QSlider* slider = nullptr;
        QComboBox* brightness = nullptr;
    };

    QWidget* buildSceneButtons();
    QWidget* buildModeRow();
    QWidget* buildCircuits();
    QWidget* buildGlobal();
    QWidget* buildCopy();
    QWidget* buildFunctions();
    void connectCircuit(int circuit);

    void highlight(int scene);
    void rebuildSourceList(int scene);
    void applyMode(bool test);
    void applyEnabling();
    void applyCircuitEnabling(bool editable);
    void resetCircuits();
    void showLightRecord();
    void showFunctionSettings();
    void copyToCurrent();
    void commitCircuitSlider(int circuit);
    void commitGlobalSlider();

    UserPrompts& prompts_;
    const LinkStatus& link_;
    std::unique_ptr<LightSceneEditor> editor_;

    QMap<int, SceneButton*> sceneButtons_;
    int highlighted_ = -1;
    QRadioButton* programming_ = nullptr;
    QRadioButton* test_ = nullptr;
    QPushButton* brightnessUp_ = nullptr;
    QPushButton* brightnessDown_ = nullptr;
    QLabel* brightnessText_ = nullptr;
    QLabel* editingHint_ = nullptr;
    QPushButton* allOn_ = nullptr;
    QPushButton* allOff_ = nullptr;
    std::array<CircuitControls, kCircuitCount> circuits_;
    // Whether each circuit's controls are usable in programming mode, by the last known model.
    std::array<bool, kCircuitCount> circuitUsable_{};
    QSlider* globalSlider_ = nullptr;
    QComboBox* globalCombo_ = nullptr;
    QRadioButton* switchFixed_ = nullptr;
    QRadioButton* switchSwitch_ = nullptr;
    QRadioButton* brightnessFixed_ = nullptr;
    QRadioButton* brightnessInherit_ = nullptr;
    QComboBox* sourceCombo_ = nullptr;
    QPushButton* copy_ = nullptr;
    std::array<QComboBox*, 4> functionCombos_{};
    QRadioButton* continuationOn_ = nullptr;
    QRadioButton* continuationOff_ = nullptr;
    QList<QWidget*> editControls_;  // disabled in test mode and while no scene is on show
};

// The page table's entry for "场景配置".
CDlgBase* makeLightScenePage(PageContext& context, QWidget* parent);
