/*
 * Declares the global setting page, which ties combos, labels and test buttons to a
 * GlobalSettingsEditor. Showing the page from the ribbon calls showPage() on the editor; edits go
 * to it by field, and its changes return through the private show methods. The accessors hand out
 * the widgets for use from outside and transfer no ownership.
 */
#pragma once
#include "vantor/global/dmx_channel_test.h"
#include "vantor/global/global_settings_editor.h"
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"

#include <QList>

#include <array>
#include <memory>

class CDlgGlobalSettingChannelTesting;
class CDlgGlobalSettingEffectLightTest;
class CDlgGlobalSettingEffectLightTest2;
class QComboBox;
class QLabel;
class QPushButton;

// "全局设置": the controller-wide settings, its device information and the commissioning tests.
// State and frames live in GlobalSettingsEditor and the tests' own cores.
class CDlgGlobalSetting : public CDlgBase {
    Q_OBJECT
public:
    CDlgGlobalSetting(PageContext& context, QWidget* parent = nullptr);
    ~CDlgGlobalSetting() override;

    void onShownByRibbon() override { editor_->showPage(); }
    GlobalSettingsEditor& editor() { return *editor_; }

    QComboBox* settingCombo(GlobalSettings::Field field) const { return combos_[std::size_t(field)]; }
    QLabel* informationLine(int line) const { return lines_[std::size_t(line - 1)]; }
    QPushButton* ambientOnButton() const { return ambientOn_; }
    QPushButton* ambientOffButton() const { return ambientOff_; }
    QPushButton* groupTestButton() const { return groupTest_; }
    QPushButton* channelTestButton() const { return channelTest_; }
    QPushButton* dmxTestButton() const { return dmxTest_; }
    QPushButton* dimmingButton() const { return dimming_; }
    CDlgGlobalSettingChannelTesting* dmxTestDialog() const { return dmxDialog_; }
    CDlgGlobalSettingEffectLightTest* groupTestDialog() const { return groupDialog_; }
    CDlgGlobalSettingEffectLightTest2* channelTestDialog() const { return channelDialog_; }

private:
    void showSettings();
    void showInformation();
    void applyConnection(bool connected);

    std::unique_ptr<GlobalSettingsEditor> editor_;
    // Indexed by GlobalSettings::Field, not by position on screen.
    std::array<QComboBox*, GlobalSettings::FieldCount> combos_{};
    std::array<QLabel*, DeviceInformationLine::kLines> lines_{};
    QPushButton* ambientOn_ = nullptr;
    QPushButton* ambientOff_ = nullptr;
    QPushButton* groupTest_ = nullptr;
    QPushButton* channelTest_ = nullptr;
    QPushButton* dmxTest_ = nullptr;
    QPushButton* dimming_ = nullptr;
    QLabel* hint_ = nullptr;
    // The three dialogs are children of the page, so Qt deletes them with it and no destructor
    // code is needed.
    CDlgGlobalSettingChannelTesting* dmxDialog_ = nullptr;
    CDlgGlobalSettingEffectLightTest* groupDialog_ = nullptr;
    CDlgGlobalSettingEffectLightTest2* channelDialog_ = nullptr;
    // True while showSettings() writes the combos, so that their change handlers do not call the
    // editor.
    bool filling_ = false;
};

CDlgBase* makeGlobalSettingPage(PageContext& context, QWidget* parent);
