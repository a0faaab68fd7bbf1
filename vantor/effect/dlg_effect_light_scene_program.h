#pragma once
#include "vantor/effect/effect_tab_pages.h"
#include "vantor/effect/effect_tabs.h"
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"
#include "vantor/timeline/time_line_types.h"

#include <memory>
#include <vector>

class EffectBlockEditor;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QTabBar;

// The scene program editor of one time block ("场景编程"): header, the tabs the group's channel
// summary allows, and the graphic/manual choice. The tabs' pages come from a table, one entry
// per kind (effect_tab_pages.h), so a channel-function tab plugs in without touching this shell.
class CDlgEffectLightSceneProgram : public CDlgBase {
    Q_OBJECT
public:
    CDlgEffectLightSceneProgram(PageContext& context, const TimeLineSelection& selection, QWidget* parent = nullptr,
                                std::vector<EffectTabPage> tabPages = effectTabPages());
    ~CDlgEffectLightSceneProgram() override;

    // Builds the tabs for the selection and sends the current tab's read; then modal.
    void openFor(const TimeLineSelection& selection);
    // Everything openFor does before going modal (tests and screenshots show it themselves).
    void prepare(const TimeLineSelection& selection);

    EffectBlockEditor& editor() { return *editor_; }
    QTabBar* tabBar() const { return tabBar_; }
    QRadioButton* graphicRadio() const { return graphic_; }
    QRadioButton* manualRadio() const { return manual_; }
    QLineEdit* groupEdit() const { return group_; }
    QLineEdit* fixtureTypeEdit() const { return fixtureType_; }
    QLineEdit* fixtureCountEdit() const { return fixtureCount_; }
    QLabel* noTabsNote() const { return noTabs_; }
    // The page of tab `index` as the table built it (nothing out of range).
    QWidget* tabPage(int index) const;
    // Says when a manual/graphic choice could not be written.
    QLabel* stateNote() const { return stateNote_; }

protected:
    void done(int result) override;

private:
    void rebuildTabs();
    void onTabRequested(int index);
    QWidget* makeTabPage(const effect_tabs::Tab& tab);

    PageContext& context_;
    std::unique_ptr<EffectBlockEditor> editor_;
    std::vector<EffectTabPage> tabPages_;
    QLineEdit* group_;
    QLineEdit* fixtureType_;
    QLineEdit* fixtureCount_;
    QTabBar* tabBar_;
    QStackedWidget* pages_;
    QLabel* noTabs_;
    QLabel* stateNote_ = nullptr;
    QRadioButton* graphic_;
    QRadioButton* manual_;
};
