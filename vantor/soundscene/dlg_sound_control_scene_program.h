#pragma once
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"
#include "vantor/soundscene/sound_step_editor.h"

#include <memory>

class CDlgSoundControlTab8;
class QLineEdit;
class QTabWidget;

// "声控编程": the step program of one group in one slice of a sound-control program, opened
// from the time line's "编辑". Every change is sent at once; nothing is kept when it closes.
class CDlgSoundControlSceneProgram : public CDlgBase {
    Q_OBJECT
public:
    CDlgSoundControlSceneProgram(PageContext& context, sound_step::Place place, QWidget* parent = nullptr);
    ~CDlgSoundControlSceneProgram() override;

    SoundStepEditor& editor() { return *editor_; }
    CDlgSoundControlTab8* tab() const { return tab_; }
    QLineEdit* groupBox() const { return group_; }
    QLineEdit* fixtureTypeBox() const { return fixtureType_; }
    QLineEdit* lampCountBox() const { return lampCount_; }

    static QString captionFor(int program, int slice);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showAnswer(const QByteArray& frame);

    PageContext& context_;
    std::unique_ptr<SoundStepEditor> editor_;
    QLineEdit* group_ = nullptr;
    QLineEdit* fixtureType_ = nullptr;
    QLineEdit* lampCount_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    CDlgSoundControlTab8* tab_ = nullptr;
    bool opened_ = false;
};

// Runs the editor modally for `group` (1-30) in `slice` (1-20) of `program` (1-10).
void openSoundSceneEditor(PageContext& context, int program, int group, int slice, QWidget* parent);
