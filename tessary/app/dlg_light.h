#pragma once
#include "controls/dlg_base.h"
#include "tessary/fixture/fixture_definition.h"

class CDlgChannelDef;
class CDlgLightConfiguration;
class CMyColorButton;
class QStackedLayout;
class TessaryPrompts;

// The main page: owns the program's one fixture record and shows one of its two editor pages.
class CDlgLight : public CDlgBase {
    Q_OBJECT
public:
    explicit CDlgLight(TessaryPrompts& prompts, QWidget* parent = nullptr);

    FixtureDefinition& record() { return record_; }
    CDlgLightConfiguration* configurationPage() const { return configuration_; }
    CDlgChannelDef* channelPage() const { return channels_; }
    CMyColorButton* configurationButton() const { return configurationButton_; }
    CMyColorButton* channelButton() const { return channelButton_; }

    void showConfigurationPage();
    void showChannelPage();
    bool channelPageShown() const;
    // Both pages from the record (after New and Open).
    void refreshPages();
    // The configuration page's values into the record, with rows for every channel counted.
    void collectRecord();
    // The record as it would be saved now, leaving the record itself alone.
    FixtureDefinition currentFixture() const;

private:
    FixtureDefinition record_;
    CDlgLightConfiguration* configuration_;
    CDlgChannelDef* channels_;
    CMyColorButton* configurationButton_;
    CMyColorButton* channelButton_;
    QStackedLayout* pages_;
};
