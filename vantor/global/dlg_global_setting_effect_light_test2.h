#pragma once
#include "vantor/global/effect_channel_test.h"
#include "vantor/page/dlg_base.h"

#include <QList>

class CDlgSoundControlTab8Scroll;
class CMyColorButton;
class QPushButton;

// "效果灯测试" by channel: the 30 fixture slots above, the channels of the chosen one in a strip.
class CDlgGlobalSettingEffectLightTest2 : public CDlgBase {
    Q_OBJECT
public:
    CDlgGlobalSettingEffectLightTest2(EffectChannelTest& test, QWidget* parent = nullptr);

    int exec() override;
    // What exec() does before running: the initial state, no slot chosen.
    void prepare();

    const EffectChannelTest& test() const { return test_; }
    CMyColorButton* slotButton(int slot) const { return slots_.at(slot - 1); }
    CDlgSoundControlTab8Scroll* strip() const { return strip_; }
    QPushButton* fillButton(bool allSlots, bool full) const;

protected:
    void done(int result) override;

private:
    void showSlot(int slot);
    void showChannels();

    EffectChannelTest& test_;
    QList<CMyColorButton*> slots_;
    CDlgSoundControlTab8Scroll* strip_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* clearAll_ = nullptr;
    QPushButton* full_ = nullptr;
    QPushButton* fullAll_ = nullptr;
};
