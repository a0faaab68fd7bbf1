/*
 * Declares a page that sits between its controls and a SoundStepEditor it does not own. User
 * actions go to the editor through the private handlers, and the editor's changed signal leads
 * back to showStep(). Two flags steer this: filling_ tells a refill from a user's change, and
 * connected_ decides whether the lamp rule may touch the buttons. The accessors hand out the
 * widgets themselves, so a change made through one acts like a user's.
 */
#pragma once
#include "vantor/page/dlg_base.h"
#include "vantor/soundscene/sound_step_editor.h"

#include <QByteArray>

#include <array>

class CDlgSoundControlTab8Scroll;
class CMyColorButton;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class UserPrompts;

// "通道控制": one lamp and step of a group's program in one slice, with the channel strip. The
// state and the frames are SoundStepEditor's; this page shows it and hands it every change.
class CDlgSoundControlTab8 : public CDlgBase {
    Q_OBJECT
public:
    CDlgSoundControlTab8(SoundStepEditor& editor, UserPrompts& prompts, const QByteArray& channelTypes,
                         QWidget* parent = nullptr);

    // Controls that write follow the link; offline they say why.
    void applyConnection(bool connected);

    QComboBox* multiLampList() const { return multiLamp_; }
    // Lamp button m is 1 to 8.
    CMyColorButton* lampButton(int m) const { return lamps_[std::size_t(m - 1)]; }
    QComboBox* lampCopyList() const { return lampCopy_; }
    QPushButton* lampCopyButton() const { return lampCopyButton_; }
    // Null for ControlAll and Uncontrol, which are asked for from the strip.
    QPushButton* setAllButton(sound_step::SetAll what) const { return setAll_[std::size_t(what)]; }
    QComboBox* totalList() const { return total_; }
    QComboBox* stepList() const { return step_; }
    QPushButton* previousStepButton() const { return previous_; }
    QPushButton* stepBeforePreviousButton() const { return beforePrevious_; }
    QComboBox* stepCopyList() const { return stepCopy_; }
    QPushButton* stepCopyButton() const { return stepCopyButton_; }
    QComboBox* allLampsList() const { return allLamps_; }
    QPushButton* allLampsButton() const { return allLampsButton_; }
    QSlider* onTimeSlider() const { return onTime_; }
    QLineEdit* onTimeBox() const { return onTimeBox_; }
    QRadioButton* separateRadio() const { return separate_; }
    QRadioButton* sharedRadio() const { return shared_; }
    // i counts from 0 and is not checked; it must be below kBlackouts.
    QComboBox* blackoutList(int i) const { return blackouts_[std::size_t(i)]; }
    // i counts from 0 and must be below kPreloads.
    QComboBox* preloadList(int i) const { return preloads_[std::size_t(i)]; }
    CDlgSoundControlTab8Scroll* strip() const { return strip_; }

private:
    QList<QWidget*> writingControls() const;
    void showStep();
    void applyLampRule();
    // Keeps the three step lists in line with the total; a total of 0 means no steps are known.
    void rebuildStepLists(int total, int step);
    void commitOnTime();
    void copy(step_lists::Copy command);
    void setAll(sound_step::SetAll what);
    // Commands that overwrite more than the step on show ask first.
    bool confirmed(const QString& question);
    // Empty when nothing is selected, otherwise the number in the item data.
    static std::optional<int> chosenNumber(const QComboBox* list);

    // Must outlive the page, which calls it from its signal handlers.
    SoundStepEditor& editor_;
    UserPrompts& prompts_;
    QByteArray channelTypes_;
    QComboBox* multiLamp_ = nullptr;
    // Lamp m is at index m - 1.
    std::array<CMyColorButton*, sound_step::kLampButtons> lamps_{};
    QComboBox* lampCopy_ = nullptr;
    QPushButton* lampCopyButton_ = nullptr;
    // Indexed by the value of SetAll; slots without a button stay null.
    std::array<QPushButton*, 6> setAll_{};
    QComboBox* total_ = nullptr;
    QComboBox* step_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* beforePrevious_ = nullptr;
    QComboBox* stepCopy_ = nullptr;
    QPushButton* stepCopyButton_ = nullptr;
    QComboBox* allLamps_ = nullptr;
    QPushButton* allLampsButton_ = nullptr;
    QSlider* onTime_ = nullptr;
    QLineEdit* onTimeBox_ = nullptr;
    QRadioButton* separate_ = nullptr;
    QRadioButton* shared_ = nullptr;
    std::array<QComboBox*, sound_step::kBlackouts> blackouts_{};
    std::array<QComboBox*, sound_step::kPreloads> preloads_{};
    QGroupBox* lampBox_ = nullptr;
    CDlgSoundControlTab8Scroll* strip_ = nullptr;
    // True only while showStep() writes to the controls.
    bool filling_ = false;
    // Starts false, so the lamp rule has no effect until applyConnection(true).
    bool connected_ = false;
};
