#pragma once
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"

class CDlgLampConfiguration;
class CDlgLampGroup;
class CDlgLightLibraryMgt;
class CMyColorButton;
class QStackedWidget;

// "灯库配置": the page buttons beside a frame that shows one child page at a time (library
// manager, lamp configuration, lamp groups; the RDM manager comes later), and "刷新", which has
// the controller ask for every table to be read again.
class CDlgLightLibrarySetting : public CDlgBase {
    Q_OBJECT
public:
    enum class Child { LibraryManager, LampConfiguration, LampGroups };

    explicit CDlgLightLibrarySetting(PageContext& context, QWidget* parent = nullptr);

    void showChild(Child child);
    Child shownChild() const { return shown_; }

    CDlgLightLibraryMgt* libraryManager() const { return manager_; }
    CDlgLampConfiguration* lampConfiguration() const { return lamps_; }
    CDlgLampGroup* lampGroups() const { return groups_; }
    CMyColorButton* childButton(Child child) const;
    CMyColorButton* rdmButton() const { return rdm_; }
    CMyColorButton* refreshButton() const { return refresh_; }

    // "刷新".
    void refreshAll();

private:
    void updateEnabling();

    PageContext& context_;
    CDlgLightLibraryMgt* manager_;
    CDlgLampConfiguration* lamps_;
    CDlgLampGroup* groups_;
    QStackedWidget* stack_;
    CMyColorButton* managerButton_;
    CMyColorButton* lampsButton_;
    CMyColorButton* groupsButton_;
    CMyColorButton* rdm_;
    CMyColorButton* refresh_;
    Child shown_ = Child::LampConfiguration;
};

CDlgBase* makeLightLibrarySettingPage(PageContext& context, QWidget* parent);
