#pragma once
#include "common/scheduler.h"
#include "vantor/fog/fog_frames.h"
#include "vantor/link/frame_sender.h"
#include "vantor/page/record_rule.h"

#include <QObject>

#include <array>
#include <functional>
#include <optional>

class ReceiveDispatcher;

// The fog machine of one effect mode without its widgets: the settings, and for each phase the
// step on show with its step lists. Everything is on the controller: read when shown, written
// at every change, never before what it changes has arrived.
class FogMachine : public QObject {
    Q_OBJECT
public:
    using ModelCodeSource = std::function<std::uint8_t()>;
    using Settings = fog_frames::Settings;
    using Step = fog_frames::Step;
    using StepKey = fog_frames::StepKey;
    static constexpr int kDelayMs = 100;

    // What a phase page shows besides the step's values.
    struct PhasePage {
        int current = 1;                // the step on show
        std::optional<int> total = 1;   // the total-steps selection
        int listed = fog_frames::kSteps;  // entries of the current-step list
    };

    FogMachine(FrameSender& sender, Scheduler& scheduler, ModelCodeSource modelCode, QObject* parent = nullptr);
    ~FogMachine() override;

    void attach(ReceiveDispatcher& dispatcher);

    bool isOpen() const { return open_; }
    int mode() const { return mode_; }
    int visiblePhase() const { return visiblePhase_; }
    const PhasePage& page(int phase) const;
    // Nothing until the controller's answer.
    const Settings* settings() const;
    const Step* step(int phase) const;
    // Channel columns in use on both pages: the settings' count, 0 before it is known.
    int channelsInUse() const;

    // Reads the settings and step 1 of the start phase.
    void open(int mode);
    void close();
    void showPhase(int phase);

    void setEnabled(bool enabled);
    void setOnce(bool once);
    void setAddress(int address);
    void setChannelCount(int count);

    void selectStep(int phase, int step);
    void setTotal(int phase, int total);
    void setValue(int phase, int channel, int value);
    void setDuration(int phase, int ms);
    // Copies the step `back` steps before the current one (1 or 2) into it.
    void copyBack(int phase, int back);
    void fill(int phase, fog_frames::Fill fill);

    void receiveSettings(const QByteArray& frame);
    void receiveStep(const QByteArray& frame);
    void linkLost();

signals:
    void settingsChanged();
    // The page's lists or step on show changed.
    void pageChanged(int phase);

private:
    std::uint8_t model() const { return modelCode_ ? modelCode_() : 0; }
    StepKey keyOf(int phase) const { return StepKey{mode_, phase, page(phase).current}; }
    bool editable(int phase) const { return open_ && phase == visiblePhase_; }
    // Shows step `step` of the phase, read afresh.
    void readStep(int phase, int step);
    void editSettings(const std::function<void(Settings&)>& change);
    void editStep(int phase, const std::function<void(Step&)>& change);

    FrameSender& sender_;
    ModelCodeSource modelCode_;
    bool open_ = false;
    int mode_ = 0;
    int visiblePhase_ = fog_frames::kStartPhase;
    std::array<PhasePage, 2> pages_;
    RecordRule<int, Settings> settings_;
    RecordRule<StepKey, Step> steps_;
};
