#pragma once
#include "controls/dlg_base.h"
#include "tessary/fixture/fixture_definition.h"

#include <map>

class CDlgFunctionIndex;
class CDlgScroll;
class CDlgScrollContent;
class QGroupBox;
class QPushButton;
class QStackedWidget;
class TessaryPrompts;

// The channels of the fixture, edited in place in the record's channel map: a type per row,
// and for the selected channel its index panel or its entry list.
class CDlgChannelDef : public CDlgBase {
    Q_OBJECT
public:
    CDlgChannelDef(std::map<int, ChannelDefinition>* channels, TessaryPrompts& prompts, QWidget* parent = nullptr);

    // Shows rows 1..count (a count from the configuration page), creating missing channels.
    void showChannelRows(int count);
    // After New and Open: rows from the record, nothing selected.
    void refreshFromRecord(int count);
    void selectChannel(int channel);
    void selectEntry(int entry);

    int selectedChannel() const { return selectedChannel_; }
    int selectedEntry() const { return selectedEntry_; }
    int shownRows() const;
    QString rightTitle() const;
    bool entryPanelShown() const;
    bool indexPanelShown() const;

    CDlgScroll* channelList() const { return list_; }
    CDlgScrollContent* entryList() const { return entries_; }
    CDlgFunctionIndex* indexPanel() const { return indexPanel_; }
    QPushButton* newButton() const { return new_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }

private:
    void chooseType(int channel, int type);
    void showRightPanel();
    void refreshEntries();
    void onNew();
    void onEdit();
    void onDelete();
    void clearSelection();

    std::map<int, ChannelDefinition>* channels_;
    TessaryPrompts& prompts_;
    int selectedChannel_ = 0;
    int selectedEntry_ = -1;
    CDlgScroll* list_;
    QGroupBox* right_;
    QStackedWidget* panels_;
    QWidget* empty_;
    CDlgFunctionIndex* indexPanel_;
    QWidget* entryPanel_;
    CDlgScrollContent* entries_;
    QPushButton* new_;
    QPushButton* edit_;
    QPushButton* delete_;
};
