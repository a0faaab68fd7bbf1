/*
 * Presents a FogMachine it does not own, with both phase pages working on that same object. Call
 * setMode before exec; the mode reaches the machine only when prepare opens it, and done closes it
 * again.
 */
#pragma once
#include "vantor/page/dlg_base.h"

class CDlgPageFogMachineControl;
class FogMachine;
class QButtonGroup;
class QComboBox;
class QRadioButton;
class QTabWidget;

// "雾机控制": the fog machine of one effect mode, its settings above and its two phases as tabs.
class CDlgFogMachineControl : public CDlgBase {
    Q_OBJECT
public:
    CDlgFogMachineControl(FogMachine& machine, QWidget* parent = nullptr);

    // Only stores the mode; a dialog already prepared keeps the mode it was opened with.
    void setMode(int mode) { mode_ = mode; }
    int exec() override;
    // What exec() does before running: the initial state, then the reads.
    void prepare();
    // Passes the state on to both pages as well as to the controls above them.
    void setConnected(bool connected);

    FogMachine& machine() const { return machine_; }
    QRadioButton* enabledRadio() const { return enabled_; }
    QRadioButton* disabledRadio() const { return disabled_; }
    QRadioButton* onceRadio() const { return once_; }
    QRadioButton* loopRadio() const { return loop_; }
    QComboBox* addressCombo() const { return address_; }
    QComboBox* countCombo() const { return count_; }
    QTabWidget* tabs() const { return tabs_; }
    CDlgPageFogMachineControl* phasePage(int phase) const;

protected:
    void done(int result) override;

private:
    void showSettings();

    // Held by reference and handed to both pages, so it must outlive the dialog.
    FogMachine& machine_;
    int mode_ = 0;
    QRadioButton* enabled_ = nullptr;
    QRadioButton* disabled_ = nullptr;
    QRadioButton* once_ = nullptr;
    QRadioButton* loop_ = nullptr;
    QButtonGroup* state_ = nullptr;
    QButtonGroup* runMode_ = nullptr;
    QComboBox* address_ = nullptr;
    QComboBox* count_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    CDlgPageFogMachineControl* startPage_ = nullptr;
    CDlgPageFogMachineControl* runPage_ = nullptr;
};
