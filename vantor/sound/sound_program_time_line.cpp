/*
 * Keeps a program's slice list and slice flags in step between the time line and the controller,
 * with one record rule for each. Edits come from the time line through the two send methods and go
 * into the rules as whole records. Answers take the opposite way: they are parsed, offered to the
 * rule, and shown only if they belong to the program on display. show switches programs and starts
 * both reads again.
 */
#include "vantor/sound/sound_program_time_line.h"

#include "vantor/link/receive_dispatcher.h"

using namespace time_line;
using sound_frames::SceneEffectFlags;
using sound_frames::Slices;

namespace {

// Gives each record kind and program a key of its own, such as "sound-slices/3".
QByteArray key(const char* record, int program)
{
    return QByteArray(record) + '/' + QByteArray::number(program);
}

}  // namespace

// The model code is asked for whenever a frame is built, so a changed code takes effect with the
// next frame. The time line is made last, as it gets this object as its sender and its edits need
// both rules.
SoundProgramTimeLine::SoundProgramTimeLine(TimeLineModel& model, FrameSender& sender, Scheduler& scheduler,
                                           ModelCode modelCode)
    : modelCode_(std::move(modelCode)),
      slices_(sender, scheduler,
              {[this](int p) { return sound_frames::slicesRead(code(), p); },
               [this](int p, const Slices& s) { return sound_frames::slicesWrite(code(), p, s); },
               [](int p) { return key("sound-slices", p); }, kFrameDelayMs, kFrameDelayMs, 1}),
      flags_(sender, scheduler,
             {[this](int p) { return sound_frames::flagsRead(code(), p); },
              [this](int p, const SceneEffectFlags& f) { return sound_frames::flagsWrite(code(), p, f); },
              [](int p) { return key("sound-flags", p); }, kFrameDelayMs, kFrameDelayMs, 1}),
      timeLine_(std::make_unique<SoundTimeLine>(model, *this))
{
}

SoundProgramTimeLine::~SoundProgramTimeLine() = default;

// The handlers capture this object but live as long as `context`, so `context` must not outlive
// it. A damaged frame only tells the rule that an answer was spoilt; its bytes are not used.
void SoundProgramTimeLine::attach(ReceiveDispatcher& dispatcher, QObject* context)
{
    dispatcher.addHandler(ReceiveRoute::SoundSliceList, context, [this](const QByteArray& f) { receiveSlices(f); });
    dispatcher.addHandler(ReceiveRoute::SoundSliceFlags, context, [this](const QByteArray& f) { receiveFlags(f); });
    dispatcher.addDamagedHandler(ReceiveRoute::SoundSliceList, context, [this](const QByteArray&) { slices_.damaged(); });
    dispatcher.addDamagedHandler(ReceiveRoute::SoundSliceFlags, context, [this](const QByteArray&) { flags_.damaged(); });
}

void SoundProgramTimeLine::show(int program)
{
    // An invalid number leaves the program on display as it was.
    if (!sound_frames::isProgram(program))
        return;
    slices_.hideAll();
    flags_.hideAll();
    // The mode has to change before the reloads, because the receivers compare each answer with
    // program(), which is the time line's mode.
    timeLine_->setMode(program);
    slices_.reload(program);
    flags_.reload(program);
}

void SoundProgramTimeLine::linkLost()
{
    slices_.linkLost();
    flags_.linkLost();
}

void SoundProgramTimeLine::receiveSlices(const QByteArray& frame)
{
    using Rule = RecordRule<int, Slices>;
    const Slices parsed = sound_frames::parseSlices(frame);
    const std::optional<int> taken = sound_frames::isWriteEcho(frame)
                                         ? slices_.receive(sound_frames::programOf(frame), parsed, Rule::Answer::WriteEcho)
                                         : slices_.receive(std::nullopt, parsed, Rule::Answer::Read);
    // Nothing is drawn if the rule took the answer for no program, or for one that is no longer
    // shown. In the second case the rule has still had the answer.
    if (!taken || *taken != program())
        return;
    // What is shown is the rule's record, not the parsed frame.
    const Slices& slices = *slices_.record(*taken);
    timeLine_->receiveSlices(slices.firstStart, slices.lengths);
}

void SoundProgramTimeLine::receiveFlags(const QByteArray& frame)
{
    using Rule = RecordRule<int, SceneEffectFlags>;
    const SceneEffectFlags parsed = sound_frames::parseFlags(frame);
    const std::optional<int> taken = sound_frames::isWriteEcho(frame)
                                         ? flags_.receive(sound_frames::programOf(frame), parsed, Rule::Answer::WriteEcho)
                                         : flags_.receive(std::nullopt, parsed, Rule::Answer::Read);
    if (!taken || *taken != program())
        return;
    timeLine_->receiveSliceFlags(*flags_.record(*taken));
}

void SoundProgramTimeLine::sendSlices(int mode, const TimeLineRow& master)
{
    // The slices are worked out in the capture, during this call, so the lambda holds no reference
    // to `master`.
    slices_.edit(mode, [slices = sound_frames::slicesOf(master)](Slices& s) { s = slices; });
}

// Sends the flags of all groups at once, even if one cell changed. Row 0 is skipped, so group 4
// comes from rows[4] and goes to flags[3]; a row flag other than 1 counts as the edited effect.
void SoundProgramTimeLine::sendSliceFlags(int mode, const std::array<TimeLineRow, kRows>& rows)
{
    SceneEffectFlags flags{};
    for (int g = 1; g <= kGroupRows; ++g)
        for (int s = 0; s < sound_frames::kSlices; ++s)
            flags[size_t(g - 1)][size_t(s)] = rows[size_t(g)].flags[size_t(s)] == 1;
    flags_.edit(mode, [flags](SceneEffectFlags& f) { f = flags; });
}
