#pragma once
#include "vantor/effect/effect_page_dialogs.h"
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"
#include "vantor/timeline/time_line_types.h"

#include <QMap>

#include <memory>

class CDlgEffectLightSceneProgram;
class CDlgSoundControlTimeLine;
class CMyColorButton;
class EffectTimeLine;
class QComboBox;
class QLabel;
class QPushButton;
class TimeLineModel;
enum class EffectMenuCommand;

// The effect light program page: chooses one of the 16 modes, shows its time line, and backs
// up, loads, previews and copies the mode. Every rule of the time line lives in EffectTimeLine;
// this class maps controls and menus onto it.
class CDlgEffectLightProgram : public CDlgBase {
    Q_OBJECT
public:
    CDlgEffectLightProgram(PageContext& context, QWidget* parent = nullptr,
                           std::vector<EffectPageDialogEntry> dialogs = effectPageDialogs());
    ~CDlgEffectLightProgram() override;

    void onShownByRibbon() override;
    void chooseMode(int mode);
    int currentMode() const { return selection_.mode; }

    // Right-click menu commands, as the menu runs them.
    void runMenuCommand(EffectMenuCommand command, int row, int block);

    EffectTimeLine& timeLine() { return *timeLine_; }
    TimeLineModel& timeLineModel() { return *model_; }
    CDlgSoundControlTimeLine* timeLineView() const { return view_; }
    // Made on first use, then kept for every block.
    CDlgEffectLightSceneProgram* blockEditor();
    CMyColorButton* modeButton(int mode) const { return modeButtons_.value(mode); }
    QPushButton* backupButton() const { return backup_; }
    QPushButton* loadButton() const { return load_; }
    QPushButton* previewButton() const { return preview_; }
    QComboBox* sourceCombo() const { return source_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* fogButton() const { return fog_; }
    // "DMX录制", the time line's left button.
    QPushButton* recordingButton() const;
    QPushButton* dialogButton(EffectPageDialog id) const;
    // Runs the dialog for the current mode, or says that a mode must be chosen first.
    void openDialog(EffectPageDialog id, int segment = 0);
    // Why the segment dialog cannot be opened (not built); empty when it can.
    QString noSegmentDialog() const;
    // Says which rows are locked because their blocks are not all known yet.
    QLabel* lockedNote() const { return lockedNote_; }

private:
    std::uint8_t modelCode() const;
    void sendReads();
    void refreshGroups();
    void rebuildSourceList();
    void resetPreview();
    void setConnected(bool connected);
    void onBackup();
    void onLoad();
    void onPreview();
    void onCopy();
    void showMenu(int row, int x, const QPoint& globalPos);
    void tellRefusal(int refusal);
    void showLockedRows();
    const EffectPageDialogEntry* dialogEntry(EffectPageDialog id) const;

    PageContext& context_;
    TimeLineSelection selection_;
    std::unique_ptr<TimeLineModel> model_;
    std::unique_ptr<EffectTimeLine> timeLine_;
    CDlgSoundControlTimeLine* view_ = nullptr;
    CDlgEffectLightSceneProgram* editor_ = nullptr;
    QMap<int, CMyColorButton*> modeButtons_;
    QPushButton* backup_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* preview_ = nullptr;
    QComboBox* source_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* fog_ = nullptr;
    QLabel* lockedNote_ = nullptr;
    std::vector<EffectPageDialogEntry> dialogs_;
    bool previewing_ = false;
    int previewMode_ = 0;
    bool copying_ = false;
    // A copy whose report has not come yet: the target mode is read again when it does.
    int copyTarget_ = 0;
};

// The page table's entry for "效果灯编程".
CDlgBase* makeEffectLightProgramPage(PageContext& context, QWidget* parent);
