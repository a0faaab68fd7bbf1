#pragma once
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"
#include "vantor/sound/sound_page_parts.h"
#include "vantor/timeline/time_line_types.h"

#include <QMap>

class CDlgSoundControlEffectLight;
class CMyColorButton;
class QStackedWidget;

// "声控编程": the twenty program buttons (效果灯 and 环境灯 of modes 1-8, 喝彩 and 倒彩) and
// the sub-page of the chosen one: the effect-light page or the ambient-light page.
class CDlgSoundControlProgram : public CDlgBase {
    Q_OBJECT
public:
    enum class Column { Effect, Ambient };

    CDlgSoundControlProgram(PageContext& context, QWidget* parent = nullptr, SoundPageParts parts = soundPageParts());

    void onShownByRibbon() override;
    void chooseEffectProgram(int program);
    void chooseAmbientProgram(int program);

    int effectProgram() const { return selection_.mode; }
    int ambientProgram() const { return ambientProgram_; }
    bool effectPageShown() const;
    CMyColorButton* programButton(Column column, int program) const;
    CDlgSoundControlEffectLight* effectPage() const { return effectPage_; }
    QWidget* ambientPage() const { return ambientPage_; }

private:
    void colourButtons(CMyColorButton* pressed);
    void selectAmbient(int program);

    PageContext& context_;
    SoundPageParts parts_;
    TimeLineSelection selection_;
    int ambientProgram_ = -1;
    QMap<int, CMyColorButton*> effectButtons_;
    QMap<int, CMyColorButton*> ambientButtons_;
    QStackedWidget* frame_ = nullptr;
    CDlgSoundControlEffectLight* effectPage_ = nullptr;
    QWidget* ambientPage_ = nullptr;
};

// The page table's entry for "声控编程".
CDlgBase* makeSoundControlProgramPage(PageContext& context, QWidget* parent);
