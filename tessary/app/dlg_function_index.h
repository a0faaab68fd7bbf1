#pragma once
#include "controls/dlg_base.h"
#include "tessary/fixture/fixture_definition.h"

#include <map>

class QComboBox;
class QLabel;
class QLineEdit;
class TessaryPrompts;

// The index (and, for colour-mixing and custom channels, the name) of one RGB, colour-mixing
// or custom channel.
class CDlgFunctionIndex : public CDlgBase {
    Q_OBJECT
public:
    CDlgFunctionIndex(std::map<int, ChannelDefinition>* channels, TessaryPrompts& prompts, QWidget* parent = nullptr);

    // Shows the panel for `channel`; shownCount bounds the channels that can clash.
    void showChannel(int channel, int shownCount);

    QComboBox* indexList() const { return index_; }
    QLineEdit* nameBox() const { return name_; }

signals:
    // Another channel lost its type to this one.
    void channelCleared(int channel);

private:
    void chooseIndex(int position);

    std::map<int, ChannelDefinition>* channels_;
    TessaryPrompts& prompts_;
    int channel_ = 0;
    int shownCount_ = 0;
    bool loading_ = false;
    QComboBox* index_;
    QLabel* nameLabel_;
    QLineEdit* name_;
};
