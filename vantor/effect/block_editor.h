#pragma once
#include "vantor/effect/effect_tabs.h"
#include "vantor/link/frame_sender.h"
#include "vantor/timeline/time_line_types.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class CDataModel;
class ReceiveDispatcher;

// The scene program editor of one block without its widgets: the tabs the group allows, the
// graphic/manual state and its rules, the reads and the state write. The state write goes out
// only once the block's manual record has been answered, so it never carries a blank record.
class EffectBlockEditor : public QObject {
    Q_OBJECT
public:
    using ModelCode = std::function<std::uint8_t()>;
    static constexpr int kReadDelayMs = 100;
    static constexpr int kWriteDelayMs = 100;

    EffectBlockEditor(FrameSender& sender, const CDataModel& model, ModelCode modelCode, QObject* parent = nullptr);
    void attach(ReceiveDispatcher& dispatcher);

    // Rebuilds the tabs for the selection's group and picks the first tab.
    void open(const TimeLineSelection& selection);
    // The editor came up: the current tab's read.
    void show();
    // The editor went away: answers no longer count.
    void close() { open_ = false; }
    bool hasManualTab() const { return manualIndex() >= 0; }

    const std::vector<effect_tabs::Tab>& tabs() const { return tabs_; }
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

signals:
    void tabsRebuilt();
    void currentTabChanged(int index);
    void manualChanged(bool manual);
    void headerChanged();

private:
    std::uint8_t code() const { return modelCode_ ? modelCode_() : 0; }
    int manualIndex() const;
    void setCurrent(int index, bool read);
    void sendRead();
    void writeState();

    FrameSender& sender_;
    const CDataModel& model_;
    ModelCode modelCode_;
    TimeLineSelection selection_;
    std::vector<effect_tabs::Tab> tabs_;
    int current_ = -1;
    bool manual_ = false;
    std::optional<QByteArray> manualRecord_;
    bool stateWriteHeld_ = false;
    bool open_ = false;
    QString groupText_;
    QString fixtureType_;
    QString fixtureCount_;
};
