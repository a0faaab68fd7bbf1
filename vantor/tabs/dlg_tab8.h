/*
 * Declares a tab that works on many records, one for each step, where the single number step_
 * decides which of them the base shows and edits. Changing step_ therefore has to go together with
 * a new read and a rebuilt copy list, as stepChosen() does.
 */
#pragma once
#include "vantor/tabs/effect_tab_base.h"

class CDlgSoundControlTab8Scroll;
class QComboBox;
class QPushButton;

// "手动编程": the block's steps, 32 channels each on the channel strip. Each step is its own
// record; the tab keeps the step on show.
class CDlgTab8 : public EffectTabBase {
    Q_OBJECT
public:
    explicit CDlgTab8(const EffectTabCall& call);

    int currentStep() const { return step_; }
    QComboBox* totalCombo() const { return total_; }
    QComboBox* stepCombo() const { return current_; }
    QComboBox* copyCombo() const { return copyList_; }
    QPushButton* copyPreviousButton() const { return copyPrevious_; }
    QPushButton* copyBeforePreviousButton() const { return copyBeforePrevious_; }
    QPushButton* copyChosenButton() const { return copyChosen_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* fullButton() const { return full_; }
    CDlgSoundControlTab8Scroll* strip() const { return strip_; }

protected:
    // Steps count from 1, as step_ does, and each step's record is held under its own key.
    int recordKey() const override { return step_; }
    // The base takes the editor's read as this tab's own only while step 1 is on show; on other
    // steps the tab relies on its own reads.
    int editorReadKey() const override { return 1; }
    void fill(const QByteArray& record) override;
    QByteArray writeFrame(const QByteArray& record) override;

private:
    void totalChosen(int total);
    void stepChosen(int step);
    void rebuildSteps(int total, int step);
    void rebuildCopyList();
    void copyFrom(std::optional<int> source);
    void setAll(std::uint8_t value);

    int step_ = 1;
    QComboBox* total_ = nullptr;
    QComboBox* current_ = nullptr;
    QComboBox* copyList_ = nullptr;
    QPushButton* copyPrevious_ = nullptr;
    QPushButton* copyBeforePrevious_ = nullptr;
    QPushButton* copyChosen_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* full_ = nullptr;
    CDlgSoundControlTab8Scroll* strip_ = nullptr;
};
