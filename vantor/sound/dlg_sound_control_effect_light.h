#pragma once
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"
#include "vantor/sound/sound_page_parts.h"
#include "vantor/timeline/time_line_types.h"

#include <memory>

class CDlgSoundControlSetting;
class CDlgSoundControlTimeLine;
class QComboBox;
class QPushButton;
class SoundProgramTimeLine;
class TimeLineModel;
enum class SoundMenuCommand;

// The effect-light sub-page of the sound page: the chosen program's time line in sound mode,
// its backup and load (file 33), settings, preview and the copy from another program.
class CDlgSoundControlEffectLight : public CDlgBase {
    Q_OBJECT
public:
    CDlgSoundControlEffectLight(PageContext& context, TimeLineSelection& selection, SoundPageParts parts,
                                QWidget* parent = nullptr);
    ~CDlgSoundControlEffectLight() override;

    // The page chose a program, or was shown again: the caption, the source list and the
    // program's slices and flags are refreshed.
    void refresh();

    SoundProgramTimeLine& programTimeLine() { return *timeLine_; }
    TimeLineModel& timeLineModel() { return *model_; }
    CDlgSoundControlTimeLine* timeLineView() const { return view_; }
    CDlgSoundControlSetting* settingsDialog() const { return settings_; }
    QPushButton* backupButton() const { return backup_; }
    QPushButton* loadButton() const { return load_; }
    QPushButton* settingsButton() const { return settingsButton_; }
    QPushButton* previewButton() const { return preview_; }
    QComboBox* sourceCombo() const { return source_; }
    QPushButton* copyButton() const { return copy_; }

    void runMenuCommand(SoundMenuCommand command, int row, int slice);

private:
    std::uint8_t modelCode() const;
    void refreshGroups();
    void rebuildSourceList();
    void setConnected(bool connected);
    void onBackup();
    void onLoad();
    void onSettings();
    void onPreview();
    void onCopy();
    void onCopyFinished();
    void showMenu(int row, int x, const QPoint& globalPos);

    PageContext& context_;
    TimeLineSelection& selection_;
    SoundPageParts parts_;
    std::unique_ptr<TimeLineModel> model_;
    std::unique_ptr<SoundProgramTimeLine> timeLine_;
    CDlgSoundControlTimeLine* view_ = nullptr;
    CDlgSoundControlSetting* settings_ = nullptr;
    QPushButton* backup_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* settingsButton_ = nullptr;
    QPushButton* preview_ = nullptr;
    QComboBox* source_ = nullptr;
    QPushButton* copy_ = nullptr;
    bool previewing_ = false;
    bool copying_ = false;
    // A copy whose report has not come yet: the target is read again when it does.
    int copyTarget_ = 0;
};
