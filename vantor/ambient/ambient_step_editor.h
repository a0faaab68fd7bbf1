#pragma once
#include "common/scheduler.h"
#include "vantor/ambient/ambient_step_frame.h"
#include "vantor/link/frame_sender.h"
#include "vantor/page/record_rule.h"

#include <QObject>

#include <functional>

class ReceiveDispatcher;

// The ambient-light page without its widgets: one program, one step on show at a time, each
// step a record on the record rule (nothing written before it arrived, no late answer undoing
// an edit, sliders sending under the step's supersede key).
class AmbientStepEditor : public QObject {
    Q_OBJECT
public:
    using ModelCodeSource = std::function<std::uint8_t()>;
    using Step = ambient_step::Step;
    static constexpr int kDelayMs = 50;

    AmbientStepEditor(FrameSender& sender, Scheduler& scheduler, ModelCodeSource modelCode,
                      QObject* parent = nullptr);
    ~AmbientStepEditor() override;

    void attach(ReceiveDispatcher& dispatcher);

    // Shows step 1 of `program` (1 to 10) and reads it.
    void setProgram(int program);
    int program() const { return program_; }
    // The step on show, 0 before a program was set.
    int chosenStep() const { return step_; }
    // The program's total as last known (0: none yet); the step list is "1" to it.
    int total() const { return total_; }
    bool arrived() const;
    // The step on show as last taken and edited; defaults before it arrived.
    Step shown() const;

    void chooseStep(int step);
    void setTotal(int total);
    void setRunMode(int mode);
    void setRunTime(int ms);
    void setLoops(int loops);
    // Circuit 0 to 3 (lamps 9 to 12): 0-100 or ambient_step::kHold.
    void setLevel(int circuit, int level);
    // Runs the step on show on the controller.
    void test();

    void receive(const QByteArray& frame);
    void linkLost();

signals:
    // The step on show, the step list or the total changed.
    void changed();

private:
    ambient_step::Key key() const { return {program_, step_}; }
    void edit(const std::function<void(Step&)>& change);
    void show(int step);
    std::uint8_t model() const { return modelCode_ ? modelCode_() : 0; }

    FrameSender& sender_;
    ModelCodeSource modelCode_;
    RecordRule<ambient_step::Key, Step> steps_;
    int program_ = 0;
    int step_ = 0;
    int total_ = 0;
};
