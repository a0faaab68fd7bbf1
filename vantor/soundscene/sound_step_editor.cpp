/*
 * Keeps the lamp and step on show and turns each change into an edit of that step's record, which
 * RecordRule reads and writes through the functions given in the constructor. attach() must run
 * before answers can reach receive(), and open() starts the first read. lastShown_ holds the last
 * step taken or edited and stands in for a record that is not there yet. Set-all and copy frames
 * bypass the records and are followed by a reload.
 */
#include "vantor/soundscene/sound_step_editor.h"

#include "vantor/link/receive_dispatcher.h"

#include <algorithm>

using sound_step::Key;

// The functions use place_ and call model() when a frame is built, so a model code that changes
// later is picked up.
SoundStepEditor::SoundStepEditor(FrameSender& sender, Scheduler& scheduler, ModelCodeSource modelCode,
                                 sound_step::Place place, QObject* parent)
    : QObject(parent),
      sender_(sender),
      modelCode_(std::move(modelCode)),
      place_(place),
      records_(sender, scheduler,
               {[this](const Key& key) { return sound_step::readRequest(model(), place_, key); },
                [this](const Key& key, const Step& step) { return sound_step::writeFrame(model(), place_, key, step); },
                [this](const Key& key) {
                    // Program 1, group 2, slice 3, lamp 4 and step 5 give sound-step/1/2/3/4/5.
                    // Lamp and step are part of the key so that a write for one step does not
                    // replace a waiting write for another.
                    return QByteArray("sound-step/%1/%2/%3/%4/%5")
                        .replace("%1", QByteArray::number(place_.program))
                        .replace("%2", QByteArray::number(place_.group))
                        .replace("%3", QByteArray::number(place_.slice))
                        .replace("%4", QByteArray::number(key.lamp))
                        .replace("%5", QByteArray::number(key.step));
                },
                kReadDelayMs, kWriteDelayMs})
{
}

SoundStepEditor::~SoundStepEditor() = default;

// The route also brings answers for other places, which receive() drops. A damaged frame goes
// straight to the records because it is not decoded.
void SoundStepEditor::attach(ReceiveDispatcher& dispatcher)
{
    dispatcher.addHandler(ReceiveRoute::SoundSceneProgram, this, [this](const QByteArray& frame) { receive(frame); });
    dispatcher.addDamagedHandler(ReceiveRoute::SoundSceneProgram, this, [this](const QByteArray&) { records_.damaged(); });
}

// Does not emit changed; the controls are refilled when the answer is taken.
void SoundStepEditor::open()
{
    key_ = Key{1, 1};
    records_.hideAll();
    records_.showOnly(key_);
}

sound_step::Step SoundStepEditor::shown() const
{
    const Step* step = records_.record(key_);
    return step ? *step : lastShown_;
}

// Does no range check, so callers pass a valid key. changed goes out before the answer arrives,
// which moves the selection at once.
void SoundStepEditor::show(const Key& key)
{
    key_ = key;
    records_.showOnly(key_);
    emit changed();
}

// Choosing the lamp already on show does nothing and causes no new read.
void SoundStepEditor::chooseLamp(int lamp)
{
    if (lamp >= 1 && lamp <= sound_step::kLampButtons && lamp != key_.lamp)
        show(Key{lamp, key_.step});
}

void SoundStepEditor::chooseStep(int step)
{
    if (step >= 1 && step <= sound_step::kLastStep && step != key_.step)
        show(Key{key_.lamp, step});
}

// The result of the record's edit is not needed: changed is emitted either way, and the controls
// go back to what shown() holds if the edit was not taken.
void SoundStepEditor::edit(const std::function<void(Step&)>& change)
{
    if (key_.step < 1)
        return;
    records_.edit(key_, change);
    keepShown();
    emit changed();
}

// Makes the edited values the fallback for the next lamp or step, until its own answer arrives.
void SoundStepEditor::keepShown()
{
    if (const Step* step = records_.record(key_))
        lastShown_ = *step;
}

void SoundStepEditor::setTotal(int total)
{
    if (total < 1 || total > sound_step::kLastStep)
        return;
    // The total goes out with the step on show; when that step is past the new end, step 1 is
    // read rather than written over with this step's values.
    if (!records_.edit(key_, [total](Step& step) { step.total = total; }))
        return;
    // Must come before show() moves key_, so that step 1 is displayed with the new total while it
    // is being read.
    keepShown();
    // With step 6 on show, a total of 4 moves to step 1; with step 4 on show the step stays.
    if (key_.step > total)
        show(Key{key_.lamp, 1});
    else
        emit changed();
}

void SoundStepEditor::setMultiLamp(int multiLamp)
{
    if (multiLamp != sound_step::EachLamp && multiLamp != sound_step::AllLamps)
        return;
    if (!records_.edit(key_, [multiLamp](Step& step) { step.multiLamp = multiLamp; }))
        return;
    // Taken before key_ can move to lamp 1, so the new mode is already displayed while lamp 1 is
    // read.
    keepShown();
    // All lamps together are shown as lamp 1.
    if (multiLamp == sound_step::AllLamps && key_.lamp != 1)
        show(Key{1, key_.step});
    else
        emit changed();
}

// Limits first, then drops the last digit: 1237 becomes 1230, and a negative time becomes 0.
void SoundStepEditor::setOnTime(int ms)
{
    const int tens = std::clamp(ms, 0, sound_step::kLongestOnTimeMs) / 10;
    edit([tens](Step& step) { step.onTimeMs = tens * 10; });
}

void SoundStepEditor::setOnTimeMode(int mode)
{
    if (mode == sound_step::Shared || mode == sound_step::Separate)
        edit([mode](Step& step) { step.onTimeMode = mode; });
}

// index counts from 0. A value is 0 for none, a channel number, or kAllChannels; others are
// ignored.
void SoundStepEditor::setBlackout(int index, int value)
{
    if (index >= 0 && index < sound_step::kBlackouts &&
        ((value >= 0 && value <= channel_strip::kChannels) || value == sound_step::kAllChannels))
        edit([index, value](Step& step) { step.blackouts[std::size_t(index)] = value; });
}

// Unlike a blackout, a preload has no value for all channels.
void SoundStepEditor::setPreload(int index, int value)
{
    if (index >= 0 && index < sound_step::kPreloads && value >= 0 && value <= channel_strip::kChannels)
        edit([index, value](Step& step) { step.preloads[std::size_t(index)] = value; });
}

void SoundStepEditor::setChannels(const channel_strip::Channels& channels)
{
    // The usable count is the controller's; only values and controlled bits are edited.
    edit([channels](Step& step) {
        const int usable = step.channels.usable;
        step.channels = channels;
        step.channels.usable = usable;
    });
}

// Before this step's answer arrives, the lamp count is that of the last step taken. The command is
// sent ahead of the reload so that the read follows it.
void SoundStepEditor::setAll(sound_step::SetAll what)
{
    sender_.send(sound_step::setAllFrame(model(), place_, what, key_.lamp, shown().lampCount, key_.step), kSetAllDelayMs);
    records_.reload(key_);
}

// The order is worked out from the editor's own lamp and step, so callers pass only what was
// chosen in the lists.
bool SoundStepEditor::copy(step_lists::Copy command, std::optional<int> chosenStep, std::optional<int> chosenLamp)
{
    const std::optional<step_lists::CopyOrder> order =
        step_lists::copyOrder(command, {key_.lamp, key_.step, chosenStep, chosenLamp});
    if (!order)
        return false;
    sender_.send(sound_step::copyFrame(model(), place_, order->source, order->target, {key_.lamp, key_.step}), 0);
    records_.reload(key_);
    return true;
}

void SoundStepEditor::receive(const QByteArray& frame)
{
    const std::optional<sound_step::Answer> answer = sound_step::decode(frame);
    if (!answer || answer->place.program != place_.program || answer->place.group != place_.group ||
        answer->place.slice != place_.slice)
        return;
    // A lamp the editor has no button for cannot be the one on show.
    if (!sound_step::lampShowable(*answer))
        return;
    const Step base = lastShown_;
    // Asked before the record takes the answer, since afterwards it would count as arrived. A
    // first answer is laid over the step last shown; a later one is laid over the record's own
    // values.
    const bool arrivedBefore = records_.arrived(answer->key);
    const auto fill = [&answer, &base, arrivedBefore](Step& step) {
        if (!arrivedBefore)
            step = base;
        sound_step::applyTo(*answer, step);
    };
    // An answer the record refuses changes neither lastShown_ nor the controls.
    if (!records_.receive(answer->key, fill, RecordRule<Key, Step>::Answer::Read))
        return;
    lastShown_ = *records_.record(answer->key);
    // Comes after lastShown_ is set, so a listener that calls shown() gets the new values.
    emit answered(frame);
    // A total below the step on show leaves nothing to write to: step 1 is read instead.
    if (lastShown_.total > 0 && key_.step > lastShown_.total)
        show(Key{key_.lamp, 1});
    else
        emit changed();
}

// key_ and lastShown_ are kept, so the page goes on showing the same lamp and step.
void SoundStepEditor::linkLost()
{
    records_.linkLost();
}
