#pragma once
#include "common/scheduler.h"
#include "vantor/link/frame_sender.h"
#include "vantor/page/record_rule.h"
#include "vantor/soundscene/sound_step_frame.h"
#include "vantor/soundscene/step_lists.h"

#include <QObject>

#include <functional>

class ReceiveDispatcher;

// The sound scene program editor without its widgets: one group in one slice of one program,
// one lamp and step on show at a time, each a record on the record rule (nothing written before
// it arrived, no late answer undoing an edit, faders writing under the step's supersede key).
// Copies and set-all frames change the controller behind the record, so the step on show is
// read again after them.
class SoundStepEditor : public QObject {
    Q_OBJECT
public:
    using ModelCodeSource = std::function<std::uint8_t()>;
    using Step = sound_step::Step;
    using Key = sound_step::Key;
    static constexpr int kReadDelayMs = 0;
    static constexpr int kWriteDelayMs = 100;
    static constexpr int kSetAllDelayMs = 100;

    SoundStepEditor(FrameSender& sender, Scheduler& scheduler, ModelCodeSource modelCode, sound_step::Place place,
                    QObject* parent = nullptr);
    ~SoundStepEditor() override;

    void attach(ReceiveDispatcher& dispatcher);
    // Reads lamp 1, step 1.
    void open();

    const sound_step::Place& place() const { return place_; }
    int lamp() const { return key_.lamp; }
    int step() const { return key_.step; }
    bool arrived() const { return records_.arrived(key_); }
    // The step on show as last taken and edited (what the last answer left before it arrived).
    Step shown() const;

    void chooseLamp(int lamp);
    void chooseStep(int step);
    void setTotal(int total);
    void setMultiLamp(int multiLamp);
    void setOnTime(int ms);
    void setOnTimeMode(int mode);
    void setBlackout(int index, int value);
    void setPreload(int index, int value);
    void setChannels(const channel_strip::Channels& channels);
    void setAll(sound_step::SetAll what);
    // False when the command had nothing to copy and sent nothing.
    bool copy(step_lists::Copy command, std::optional<int> chosenStep, std::optional<int> chosenLamp);

    void receive(const QByteArray& frame);
    void linkLost();

signals:
    // The step on show, the lamp or the step changed.
    void changed();
    // The answer (already taken) named the group's lamps and library slot.
    void answered(const QByteArray& frame);

private:
    void edit(const std::function<void(Step&)>& change);
    void show(const Key& key);
    void keepShown();
    std::uint8_t model() const { return modelCode_ ? modelCode_() : 0; }

    FrameSender& sender_;
    ModelCodeSource modelCode_;
    sound_step::Place place_;
    RecordRule<Key, Step> records_;
    Key key_{1, 1};
    // What the controls show: the base an answer fills where its values are out of range.
    Step lastShown_;
};
