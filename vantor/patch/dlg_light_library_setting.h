#pragma once
#include "vantor/page/dlg_base.h"
#include "vantor/page/page_context.h"
#include "vantor/patch/patch_child_pages.h"

#include <vector>

class CDlgLampConfiguration;
class CDlgLampGroup;
class CDlgLightLibraryMgt;
class CMyColorButton;
class QStackedWidget;

// "灯库配置": the page buttons beside a frame that shows one child page at a time, and "刷新",
// which has the controller ask for every table to be read again. The children come from a table
// (`patchChildPages()`); a new child page is one entry there.
class CDlgLightLibrarySetting : public CDlgBase {
    Q_OBJECT
public:
    using Child = PatchChild;

    explicit CDlgLightLibrarySetting(PageContext& context, QWidget* parent = nullptr);
    CDlgLightLibrarySetting(PageContext& context, std::vector<PatchChildPage> children, QWidget* parent = nullptr);

    // Does nothing for a child that is not built yet.
    void showChild(Child child);
    Child shownChild() const { return shown_; }

    // Null for a child that is not built yet.
    CDlgBase* child(Child child) const;
    CDlgLightLibraryMgt* libraryManager() const;
    CDlgLampConfiguration* lampConfiguration() const;
    CDlgLampGroup* lampGroups() const;
    CMyColorButton* childButton(Child child) const;
    CMyColorButton* rdmButton() const { return childButton(Child::Rdm); }
    CMyColorButton* refreshButton() const { return refresh_; }

    // "刷新".
    void refreshAll();

private:
    struct Entry {
        PatchChildPage page;
        CDlgBase* built = nullptr;
        CMyColorButton* button = nullptr;
    };
    const Entry* entry(Child child) const;
    void updateEnabling();

    PageContext& context_;
    std::vector<Entry> entries_;
    QStackedWidget* stack_;
    CMyColorButton* refresh_;
    Child shown_ = Child::LampConfiguration;
};

CDlgBase* makeLightLibrarySettingPage(PageContext& context, QWidget* parent);
