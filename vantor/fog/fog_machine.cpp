/*
 * Holds the state behind the fog dialog and keeps it in step with the controller. One record rule
 * stores the settings by mode, another the steps by mode, phase and step. User changes pass
 * through editSettings and editStep into these rules, frames from the dispatcher through
 * receiveSettings and receiveStep, and the two signals tell listeners what to redraw. Each step
 * key takes its step from pages_, so the page must be updated before a key is made. attach
 * connects the object to incoming frames, while edits and answers are ignored until open has run.
 */
#include "vantor/fog/fog_machine.h"

#include "vantor/link/receive_dispatcher.h"

using fog_frames::isPhase;
using fog_frames::isStep;

namespace {

QByteArray modeKey(int mode)
{
    return QByteArrayLiteral("fog-settings/") + QByteArray::number(mode);
}

}  // namespace

FogMachine::FogMachine(FrameSender& sender, Scheduler& scheduler, ModelCodeSource modelCode, QObject* parent)
    : QObject(parent),
      sender_(sender),
      modelCode_(std::move(modelCode)),
      settings_(sender, scheduler,
                {[this](const int& mode) { return fog_frames::settingsRead(model(), mode); },
                 [this](const int& mode, const Settings& settings) {
                     // The phase is read when the frame is built, so a write carries the tab
                     // visible at that moment.
                     return fog_frames::settingsWrite(model(), mode, visiblePhase_, settings);
                 },
                 modeKey, kDelayMs, kDelayMs}),
      steps_(sender, scheduler,
             {[this](const StepKey& key) { return fog_frames::stepRead(model(), key); },
              [this](const StepKey& key, const Step& step) { return fog_frames::stepWrite(model(), key, step); },
              [](const StepKey& key) {
                  // The slashes keep the numbers apart: mode 1, phase 2, step 3 becomes
                  // fog-step/1/2/3, which no other key shares.
                  return QByteArrayLiteral("fog-step/") + QByteArray::number(key.mode) + '/'
                         + QByteArray::number(key.phase) + '/' + QByteArray::number(key.step);
              },
              kDelayMs, kDelayMs})
{
}

FogMachine::~FogMachine() = default;

void FogMachine::attach(ReceiveDispatcher& dispatcher)
{
    dispatcher.addHandler(ReceiveRoute::FogMachineSteps, this,
                          [this](const QByteArray& frame) { receiveSettings(frame); });
    dispatcher.addHandler(ReceiveRoute::FogMachinePage, this, [this](const QByteArray& frame) { receiveStep(frame); });
    // Damage is reported to the same record rule that the route's good frames feed.
    dispatcher.addDamagedHandler(ReceiveRoute::FogMachineSteps, this, [this](const QByteArray&) { settings_.damaged(); });
    dispatcher.addDamagedHandler(ReceiveRoute::FogMachinePage, this, [this](const QByteArray&) { steps_.damaged(); });
}

const FogMachine::PhasePage& FogMachine::page(int phase) const
{
    // Any phase other than the run phase falls to the first page, so the index stays within the
    // array.
    return pages_.at(phase == fog_frames::kRunPhase ? 1 : 0);
}

const FogMachine::Settings* FogMachine::settings() const
{
    return settings_.record(mode_);
}

const FogMachine::Step* FogMachine::step(int phase) const
{
    return steps_.record(keyOf(phase));
}

int FogMachine::channelsInUse() const
{
    const Settings* shown = settings();
    return shown ? shown->channelCount().value_or(0) : 0;
}

void FogMachine::open(int mode)
{
    open_ = true;
    mode_ = mode;
    visiblePhase_ = fog_frames::kStartPhase;
    // Both pages return to step 1 before keyOf is used below; otherwise the first read would ask
    // for the step last shown in the previous mode.
    pages_ = {};
    settings_.hideAll();
    steps_.hideAll();
    emit settingsChanged();
    for (int phase : {fog_frames::kStartPhase, fog_frames::kRunPhase})
        emit pageChanged(phase);
    settings_.showOnly(mode_);
    steps_.showOnly(keyOf(visiblePhase_));
}

void FogMachine::close()
{
    open_ = false;
    settings_.hideAll();
    steps_.hideAll();
}

// A change of tab goes back to step 1 and reads it again. From then on editable accepts this phase
// and refuses the other.
void FogMachine::showPhase(int phase)
{
    if (!open_ || !isPhase(phase))
        return;
    visiblePhase_ = phase;
    readStep(phase, 1);
}

void FogMachine::readStep(int phase, int step)
{
    // This must come before the reload, since keyOf takes the step from the page.
    pages_.at(phase == fog_frames::kRunPhase ? 1 : 0).current = step;
    steps_.hideAll();
    steps_.reload(keyOf(phase));
    emit pageChanged(phase);
}

void FogMachine::editSettings(const std::function<void(Settings&)>& change)
{
    if (!open_)
        return;
    if (settings_.edit(mode_, change))
        emit settingsChanged();
}

void FogMachine::setEnabled(bool enabled)
{
    editSettings([enabled](Settings& s) { s.state = enabled ? 1 : 0; });
}

void FogMachine::setOnce(bool once)
{
    editSettings([once](Settings& s) { s.runMode = once ? 1 : 2; });
}

void FogMachine::setAddress(int address)
{
    if (address >= 1 && address <= fog_frames::kHighestAddress)
        editSettings([address](Settings& s) { s.address = address; });
}

void FogMachine::setChannelCount(int count)
{
    if (count >= 1 && count <= fog_frames::kChannels)
        editSettings([count](Settings& s) { s.count = std::uint8_t(count); });
}

// Changes for the hidden phase are dropped. The key names the step on show, so an edit cannot
// reach a different step.
void FogMachine::editStep(int phase, const std::function<void(Step&)>& change)
{
    if (!editable(phase))
        return;
    if (steps_.edit(keyOf(phase), change))
        emit pageChanged(phase);
}

void FogMachine::selectStep(int phase, int step)
{
    // The bound is the listed count rather than kSteps: with a total of 3, step 4 is refused.
    if (!editable(phase) || step < 1 || step > page(phase).listed)
        return;
    readStep(phase, step);
}

void FogMachine::setTotal(int phase, int total)
{
    if (!editable(phase) || !isStep(total))
        return;
    PhasePage& shown = pages_.at(phase == fog_frames::kRunPhase ? 1 : 0);
    shown.total = total;
    shown.listed = total;
    const auto newTotal = [total](Step& s) { s.total = std::uint8_t(total); };
    // With step 4 on show and a new total of 2, the page has to leave step 4, which is no longer
    // in the list.
    if (shown.current > total) {
        // The page still shows the old step: the total goes out with step 1 as the controller
        // has it, once it has been read.
        readStep(phase, 1);
        // keyOf now gives step 1, because readStep has moved the page.
        steps_.edit(keyOf(phase), newTotal);
        return;
    }
    editStep(phase, newTotal);
    // Needed even when the edit returns false, as the total and the list length on the page have
    // already changed.
    emit pageChanged(phase);
}

void FogMachine::setValue(int phase, int channel, int value)
{
    if (channel < 0 || channel >= fog_frames::kChannels)
        return;
    editStep(phase, [channel, value](Step& s) { s.values.at(std::size_t(channel)) = qBound(0, value, 255); });
}

void FogMachine::setDuration(int phase, int ms)
{
    editStep(phase, [ms](Step& s) { s.durationMs = qBound(0, ms, fog_frames::kLongestStepMs); });
}

void FogMachine::copyBack(int phase, int back)
{
    if (!editable(phase) || (back != 1 && back != 2))
        return;
    const StepKey key = keyOf(phase);
    // From step 3, going back 2 copies step 1; from step 2 it would mean step 0 and is refused.
    if (key.step - back < 1)
        return;
    sender_.send(fog_frames::stepCopy(model(), key, key.step - back), kDelayMs);
    // The controller need not answer a copy: what the step now holds is read.
    steps_.reload(key);
}

void FogMachine::fill(int phase, fog_frames::Fill fill)
{
    if (!editable(phase))
        return;
    // The key is taken once so that the fill and the read after it name the same step. As with a
    // copy, the new values are fetched and not assumed.
    const StepKey key = keyOf(phase);
    sender_.send(fog_frames::stepFill(model(), key, fill), kDelayMs);
    steps_.reload(key);
}

void FogMachine::receiveSettings(const QByteArray& frame)
{
    // Answers that arrive after close are dropped here and cannot alter a record.
    if (!open_)
        return;
    const std::optional<fog_frames::SettingsAnswer> answer = fog_frames::settingsAnswer(frame);
    if (!answer)
        return;
    using Rule = RecordRule<int, Settings>;
    if (settings_.receive(answer->mode, answer->settings, answer->echo ? Rule::Answer::WriteEcho : Rule::Answer::Read))
        emit settingsChanged();
}

void FogMachine::receiveStep(const QByteArray& frame)
{
    if (!open_)
        return;
    const std::optional<fog_frames::StepAnswer> answer = fog_frames::stepAnswer(frame);
    if (!answer)
        return;
    using Rule = RecordRule<StepKey, Step>;
    if (!steps_.receive(answer->key, answer->step, answer->echo ? Rule::Answer::WriteEcho : Rule::Answer::Read))
        return;
    // The record as taken, with any edit made while it was on its way.
    const Step* taken = steps_.record(answer->key);
    PhasePage& shown = pages_.at(answer->key.phase == fog_frames::kRunPhase ? 1 : 0);
    // A total outside 1 to 5 clears the selection but leaves the list at its former length, so
    // steps can still be chosen.
    shown.total = taken->shownTotal();
    if (shown.total)
        shown.listed = *shown.total;
    // Step 4 with a total of 3 ends up here. The jump cannot repeat for step 1, because the listed
    // count is never below 1.
    if (shown.current > shown.listed) {
        // A step beyond the phase's own total: show step 1 rather than this one under its name.
        readStep(answer->key.phase, 1);
        // readStep has already emitted pageChanged for this phase.
        return;
    }
    emit pageChanged(answer->key.phase);
}

// Both rules are told, while the mode, the visible phase and the steps on show stay as they were.
void FogMachine::linkLost()
{
    settings_.linkLost();
    steps_.linkLost();
}
