/*
 * Keeps one ambient-light step on show and turns each setter call into an edit of that step's
 * record in steps_, which builds the read and write frames through the callbacks given in the
 * constructor. Frames come back through attach and receive, which merge the answer into the record
 * and take the total from it. A program has to be set before edits, because program_ and step_
 * together form the record key. Changes to the step on show, its values or the total end in the
 * changed signal, from which a page redraws itself.
 */
#include "vantor/ambient/ambient_step_editor.h"

#include "vantor/ambient/ambient_circuits.h"
#include "vantor/link/receive_dispatcher.h"

#include <algorithm>

using ambient_step::Key;

// The callbacks ask for the model code each time they run, so a model learned after construction
// is used without rebuilding anything. The third one builds the supersede key: program 9, step 3
// gives "ambient-step/9/3".
AmbientStepEditor::AmbientStepEditor(FrameSender& sender, Scheduler& scheduler, ModelCodeSource modelCode,
                                     QObject* parent)
    : QObject(parent),
      sender_(sender),
      modelCode_(std::move(modelCode)),
      steps_(sender, scheduler,
             {[this](const Key& key) { return ambient_step::readRequest(model(), key); },
              [this](const Key& key, const Step& step) { return ambient_step::writeFrame(model(), key, step); },
              [](const Key& key) { return QByteArray("ambient-step/") + QByteArray::number(key.program) + '/' +
                                          QByteArray::number(key.step); },
              kDelayMs, kDelayMs})
{
}

AmbientStepEditor::~AmbientStepEditor() = default;

void AmbientStepEditor::attach(ReceiveDispatcher& dispatcher)
{
    dispatcher.addHandler(ReceiveRoute::AmbientLightStep, this, [this](const QByteArray& frame) { receive(frame); });
    // A damaged frame cannot be tied to a step, so the record rule is told without a key.
    dispatcher.addDamagedHandler(ReceiveRoute::AmbientLightStep, this, [this](const QByteArray&) { steps_.damaged(); });
}

bool AmbientStepEditor::arrived() const
{
    return step_ > 0 && steps_.arrived(key());
}

ambient_step::Step AmbientStepEditor::shown() const
{
    const Step* step = step_ > 0 ? steps_.record(key()) : nullptr;
    return step ? *step : Step{};
}

void AmbientStepEditor::setProgram(int program)
{
    if (program < 1 || program > ambient_step::kLastProgram)
        return;
    // Another program has its own total. Choosing the same program again keeps the known total, so
    // the step list stays filled while the step is read anew.
    if (program != program_)
        total_ = 0;
    program_ = program;
    step_ = 1;
    // Always read again: the controller may have changed since the program was last on show.
    steps_.hideAll();
    steps_.showOnly(key());
    emit changed();
}

void AmbientStepEditor::show(int step)
{
    step_ = step;
    steps_.showOnly(key());
    emit changed();
}

void AmbientStepEditor::chooseStep(int step)
{
    if (program_ == 0 || step < 1 || step > ambient_step::kLastStep || step == step_)
        return;
    show(step);
}

void AmbientStepEditor::edit(const std::function<void(Step&)>& change)
{
    // Writes without a program or step on show would go out under a key with a zero in it.
    if (program_ == 0 || step_ == 0)
        return;
    steps_.edit(key(), [change](Step& step) {
        // Cleared before the change runs, so a level edit that follows a total edit sends
        // kTotalKept again instead of repeating the total.
        step.writesTotal = false;
        change(step);
    });
    emit changed();
}

void AmbientStepEditor::setTotal(int total)
{
    if (total < 1 || total > ambient_step::kLastStep)
        return;
    // Goes past edit() because the total must reach the frame and total_ may follow only if the
    // rule took the edit. With step 5 on show and a total of 3, the write still goes out under
    // step 5, and then step 1 is shown.
    if (!steps_.edit(key(), [total](Step& step) {
            step.total = total;
            step.writesTotal = true;
        }))
        return;
    total_ = total;
    // The step on show is past the new end: show the first step rather than write to none.
    if (step_ > total_)
        show(1);
    else
        emit changed();
}

void AmbientStepEditor::setRunMode(int mode)
{
    if (mode >= ambient_step::AllAtOnce && mode <= ambient_step::Double)
        edit([mode](Step& step) { step.runMode = mode; });
}

void AmbientStepEditor::setRunTime(int ms)
{
    const int clamped = std::clamp(ms, 0, ambient_step::kLongestRunMs);
    edit([clamped](Step& step) { step.runTimeMs = clamped; });
}

void AmbientStepEditor::setLoops(int loops)
{
    if (ambient_step::hasLoops(program_) && loops >= 1 && loops <= ambient_step::kMostLoops)
        edit([loops](Step& step) { step.loops = loops; });
}

void AmbientStepEditor::setLevel(int circuit, int level)
{
    if (circuit < 0 || circuit >= ambient_circuits::kCircuits)
        return;
    // Hold is 172, outside 0 to 100, so it needs its own exception here.
    if (level != ambient_step::kHold && (level < 0 || level > ambient_step::kFullLevel))
        return;
    edit([circuit, level](Step& step) { step.levels[std::size_t(circuit)] = level; });
}

void AmbientStepEditor::test()
{
    if (program_ > 0)
        sender_.send(ambient_step::testCommand(model(), key()), kDelayMs);
}

void AmbientStepEditor::receive(const QByteArray& frame)
{
    const std::optional<ambient_step::Answer> answer = ambient_step::decode(frame);
    // Another program's step would fill this program's controls.
    if (!answer || answer->key.program != program_)
        return;
    const std::optional<ambient_circuits::Live> live = ambient_circuits::liveFor(model());
    // Asked before steps_.receive, which may itself mark the step as arrived.
    const bool arrivedBefore = steps_.arrived(answer->key);
    const auto fill = [&answer, &live, arrivedBefore](Step& step) {
        // A first answer starts from defaults, so fields it carries out of range do not keep
        // leftovers.
        if (!arrivedBefore)
            step = Step{};
        ambient_step::applyTo(*answer, live, step);
    };
    // Answers to reads and to writes look alike; what the rule takes is what counts.
    if (!steps_.receive(answer->key, fill, RecordRule<Key, Step>::Answer::Read))
        return;
    if (const Step* step = steps_.record(answer->key); step && step->total > 0)
        total_ = step->total;
    // The controller may report fewer steps than the one on show; show(1) emits changed itself,
    // hence the return.
    if (step_ > total_ && total_ > 0) {
        show(1);
        return;
    }
    emit changed();
}

void AmbientStepEditor::linkLost()
{
    steps_.linkLost();
}
