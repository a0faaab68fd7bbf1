#pragma once
#include "vantor/effect/block_program_record.h"
#include "vantor/effect/effect_tabs.h"
#include "common/scheduler.h"
#include "vantor/link/frame_sender.h"
#include "vantor/page/record_rule.h"
#include "vantor/timeline/time_line_types.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class CDataModel;
class ReceiveDispatcher;

// The scene program editor of one block without its widgets: the tabs the group allows, the
// graphic/manual state and its rules, the reads and the state write. The state travels in the
// block's manual record (step 1), which the record rule keeps: the write goes out only onto the
// answered record of this group and block, never a blank one or another block's.
class EffectBlockEditor : public QObject {
    Q_OBJECT
public:
    using ModelCode = std::function<std::uint8_t()>;
    static constexpr int kReadDelayMs = 100;
    static constexpr int kWriteDelayMs = 100;
    // The step whose record carries the block's state.
    static constexpr int kStateStep = 1;

    EffectBlockEditor(FrameSender& sender, Scheduler& scheduler, const CDataModel& model, ModelCode modelCode,
                      QObject* parent = nullptr);
    ~EffectBlockEditor() override;
    void attach(ReceiveDispatcher& dispatcher);

    // Rebuilds the tabs for the selection's group and picks the first tab.
    void open(const TimeLineSelection& selection);
    // The editor came up: the current tab's read.
    void show();
    // The editor went away: answers no longer count.
    void close();
    bool hasManualTab() const { return manualIndex() >= 0; }

    const std::vector<effect_tabs::Tab>& tabs() const { return tabs_; }
    // Mode, group (row) and block being edited.
    const TimeLineSelection& selection() const { return selection_; }
    int currentTab() const { return current_; }
    bool manual() const { return manual_; }
    QString caption() const;
    QString groupText() const { return groupText_; }
    QString fixtureType() const { return fixtureType_; }
    QString fixtureCount() const { return fixtureCount_; }

    enum class Refusal { None, ManualOnly, NotInGraphic };
    static QString refusalText(Refusal refusal);
    // The user picks another tab; refused tabs leave the current one.
    Refusal selectTab(int index);
    void chooseManual();
    void chooseGraphic();

    void receive(const QByteArray& answer);
    void linkLost();
    // An answer of the block's records was dropped as damaged.
    void answerDamaged();
    // A state chosen and not yet written: the block's record has not come.
    bool stateWaiting() const;
    // The manual tab wrote a step: that is the block's manual record as the controller now
    // holds it, so a later state write goes out onto it, not onto an older answer.
    void manualStepWritten(const QByteArray& frame);

signals:
    void tabsRebuilt();
    void currentTabChanged(int index);
    void manualChanged(bool manual);
    void headerChanged();
    // The record the state travels in did not come in time: the choice is not on the controller.
    void stateNotWritten();
    // The read of the tab with this sub-command went out (the manual tab's asks for step 1).
    void tabReadSent(std::uint8_t sub);

private:
    std::uint8_t code() const { return modelCode_ ? modelCode_() : 0; }
    int manualIndex() const;
    void setCurrent(int index, bool read);
    using Block = std::pair<int, int>;  // group, block
    using ManualRule = RecordRule<Block, QByteArray>;
    Block block() const { return {selection_.row, selection_.block}; }
    void sendRead();
    void writeState();
    void watchState();
    void showHeader(const block_program_record::Header& header);

    FrameSender& sender_;
    Scheduler& scheduler_;
    const CDataModel& model_;
    ModelCode modelCode_;
    TimeLineSelection selection_;
    std::vector<effect_tabs::Tab> tabs_;
    int current_ = -1;
    bool manual_ = false;
    ManualRule manualRecords_;
    Scheduler::TimerId stateWatch_ = 0;
    bool open_ = false;
    QString groupText_;
    QString fixtureType_;
    QString fixtureCount_;
};
