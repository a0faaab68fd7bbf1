#pragma once
#include <QList>
#include <QWidget>

class CMyColorButton;
class FogMachine;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

// One phase of the fog programme: the ten channel values and the duration of the step on show,
// the total and current step, and the copy and fill buttons.
class CDlgPageFogMachineControl : public QWidget {
    Q_OBJECT
public:
    CDlgPageFogMachineControl(FogMachine& machine, int phase, QWidget* parent = nullptr);

    int phase() const { return phase_; }
    QLabel* numberLabel(int column) const { return numbers_.at(column); }
    QLineEdit* valueEdit(int column) const { return edits_.at(column); }
    QSlider* slider(int column) const { return sliders_.at(column); }
    QComboBox* totalCombo() const { return total_; }
    QComboBox* currentCombo() const { return current_; }
    CMyColorButton* copyPreviousButton() const { return copyPrevious_; }
    CMyColorButton* copyBeforePreviousButton() const { return copyBeforePrevious_; }
    CMyColorButton* clearButton() const { return clear_; }
    CMyColorButton* fullButton() const { return full_; }
    QSlider* durationSlider() const { return duration_; }
    QLineEdit* durationEdit() const { return durationEdit_; }
    // Without the controller nothing here can be written; the channel columns in use come back
    // with it.
    void setConnected(bool connected);

    void refresh();

private:
    FogMachine& machine_;
    const int phase_;
    bool connected_ = true;
    QList<QLabel*> numbers_;
    QList<QLineEdit*> edits_;
    QList<QSlider*> sliders_;
    QComboBox* total_ = nullptr;
    QComboBox* current_ = nullptr;
    CMyColorButton* copyPrevious_ = nullptr;
    CMyColorButton* copyBeforePrevious_ = nullptr;
    CMyColorButton* clear_ = nullptr;
    CMyColorButton* full_ = nullptr;
    QSlider* duration_ = nullptr;
    QLineEdit* durationEdit_ = nullptr;
};
