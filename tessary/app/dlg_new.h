#pragma once
#include "controls/dlg_base.h"
#include "tessary/fixture/fixture_definition.h"
#include "tessary/rules/channel_rules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TessaryPrompts;

// Adds an entry to a channel or edits one: kind and index, name, first, last and default DMX
// value from the channel's free values, and the rates at both ends.
class CDlgNew : public CDlgBase {
    Q_OBJECT
public:
    // editEntry -1 adds an entry.
    CDlgNew(ChannelDefinition& channel, int editEntry, TessaryPrompts& prompts, QWidget* parent = nullptr);

    QComboBox* kindList() const { return kind_; }
    QComboBox* indexList() const { return index_; }
    QLineEdit* nameBox() const { return name_; }
    QComboBox* firstList() const { return first_; }
    QComboBox* lastList() const { return last_; }
    QComboBox* defaultList() const { return default_; }
    QSlider* minRateSlider() const { return minRate_; }
    QSlider* maxRateSlider() const { return maxRate_; }
    QLabel* minRateText() const { return minRateText_; }
    QLabel* maxRateText() const { return maxRateText_; }
    QPushButton* okButton() const { return ok_; }
    bool indexShown() const { return indexShown_; }
    bool ratesShown() const { return ratesShown_; }

    // Chooses a value in one of the three value lists as a user would.
    static bool chooseValue(QComboBox* list, int value);

private:
    void kindChanged();
    void fillFirst(int chosen);
    void fillLast(int keep);
    void fillDefault(int chosen);
    void onOk();

    ChannelDefinition& channel_;
    const int editEntry_;
    TessaryPrompts& prompts_;
    QList<channel_rules::ValueRange> free_;
    QList<int> kinds_;
    QComboBox* kind_;
    QComboBox* index_;
    QLabel* indexLabel_;
    QLineEdit* name_;
    QComboBox* first_;
    QComboBox* last_;
    QComboBox* default_;
    QSlider* minRate_;
    QSlider* maxRate_;
    QLabel* minRateText_;
    QLabel* maxRateText_;
    QWidget* rateBox_;
    QCheckBox* isDefault_;
    bool indexShown_ = false;
    bool ratesShown_ = false;
    QPushButton* ok_;
};
