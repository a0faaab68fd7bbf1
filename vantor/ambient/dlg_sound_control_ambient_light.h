/*
 * Declares the page as a shell around its editor: the host sets the program, the widgets show what
 * the editor holds, and the accessors hand out the controls by step, mode or lamp number.
 */
#pragma once
#include "vantor/ambient/ambient_circuits.h"
#include "vantor/ambient/ambient_step_editor.h"
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

// "环境灯": the ambient-light program of one sound-control program, one step at a time. The
// sound-control page hosts it and tells it the program; state and frames live in
// AmbientStepEditor.
class CDlgSoundControlAmbientLight : public CDlgBase {
    Q_OBJECT
public:
    CDlgSoundControlAmbientLight(PageContext& context, QWidget* parent = nullptr);
    ~CDlgSoundControlAmbientLight() override;

    // Shows step 1 of `program` (1 to 10) and reads it; "循环轮数：" only for 9 and 10.
    void setProgram(int program);
    AmbientStepEditor& editor() { return *editor_; }

    QComboBox* stepList() const { return steps_; }
    QComboBox* totalList() const { return totals_; }
    // The index is a RunMode value, not the position on screen.
    QRadioButton* runModeRadio(int mode) const { return runModes_[std::size_t(mode)]; }
    QPushButton* testButton() const { return test_; }
    QSlider* runTimeSlider() const { return runTime_; }
    QLineEdit* runTimeBox() const { return runTimeBox_; }
    QLabel* loopsLabel() const { return loopsLabel_; }
    QComboBox* loopsList() const { return loops_; }
    // Lamp n is 1 to 12.
    QComboBox* lampMode(int n) const { return lamps_[std::size_t(n - 1)].mode; }
    QSlider* lampSlider(int n) const { return lamps_[std::size_t(n - 1)].slider; }
    QComboBox* lampLevel(int n) const { return lamps_[std::size_t(n - 1)].level; }

private:
    // The three controls of one lamp column; they belong to their Qt parent, so these pointers own
    // nothing.
    struct Lamp {
        QComboBox* mode = nullptr;
        QSlider* slider = nullptr;
        QComboBox* level = nullptr;
    };
    void buildLamp(int n, QWidget* parent);
    void applyModel(std::uint8_t modelCode);
    void applyConnection(bool connected);
    void showStep();
    // Takes a circuit, 0 to 3, where buildLamp takes a lamp number, 1 to 12.
    void showLevel(int circuit, int level);
    void commitRunTime();
    QList<QWidget*> writingControls() const;

    // Owned here and not through a Qt parent, so the editor goes when the page's members do.
    std::unique_ptr<AmbientStepEditor> editor_;
    LinkStatus& link_;
    // Empty until a model with a known circuit table is seen; until then no lamp is usable. A
    // later unknown code does not clear it.
    std::optional<ambient_circuits::Live> live_;
    QComboBox* steps_ = nullptr;
    QComboBox* totals_ = nullptr;
    std::array<QRadioButton*, 3> runModes_{};
    QPushButton* test_ = nullptr;
    QSlider* runTime_ = nullptr;
    QLineEdit* runTimeBox_ = nullptr;
    QLabel* loopsLabel_ = nullptr;
    QComboBox* loops_ = nullptr;
    QLabel* hint_ = nullptr;
    // Indexed from 0, so lamp n is at n - 1.
    std::array<Lamp, ambient_circuits::kLamps> lamps_{};
    // True while code, not the user, sets the controls; handlers that write check it first.
    // Setting controls from new code needs it too, or the values go out as edits.
    bool filling_ = false;
};

CDlgSoundControlAmbientLight* makeSoundAmbientLightPage(PageContext& context, QWidget* parent);
