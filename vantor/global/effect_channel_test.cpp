/*
 * Builds and decodes the frames of the effect light channel test and keeps its state: whether it
 * is open, which slot is chosen and the slot records. Choosing a slot hides the old records and
 * shows the new slot to the record rule; the answer is decoded by answer(), filed under its slot
 * and announced with channelsChanged. Edits change that record, from which the write frame is
 * built, while fills go directly to the sender. Without an open test and a chosen slot, edits and
 * fills do nothing.
 */
#include "vantor/global/effect_channel_test.h"

#include "vantor/link/command_frame.h"
#include "vantor/link/receive_dispatcher.h"
#include "vantor/strip/channel_strip.h"

namespace {

constexpr std::uint8_t kSystem = 0x64;
constexpr std::uint8_t kChannelRecord = 0x06;
constexpr std::uint8_t kFill = 0x07;
constexpr int kRecordLength = 64;
constexpr int kFillLength = 30;
constexpr int kSlotAt = 11;
constexpr int kValuesAt = 22;

// Slot 0 does not pass, as slot_ uses 0 for no slot chosen.
bool isSlot(int slot)
{
    return slot >= 1 && slot <= EffectChannelTest::kSlots;
}

}  // namespace

QByteArray EffectChannelTest::readFrame(std::uint8_t model, int slot)
{
    CommandFrame frame(kRecordLength, kSystem, model, kChannelRecord);
    // Byte 5 is not set here; writeFrame() sets it to 1, which answer() takes as the mark of a
    // write's echo.
    frame.set(7, 0x11);
    frame.set(kSlotAt, std::uint8_t(slot));
    return frame.finish();
}

QByteArray EffectChannelTest::writeFrame(std::uint8_t model, int slot, const Channels& channels)
{
    CommandFrame frame(kRecordLength, kSystem, model, kChannelRecord);
    frame.set(5, 1);
    frame.set(7, 0x11);
    frame.set(kSlotAt, std::uint8_t(slot));
    // The clamp keeps the values inside the frame: 32 of them fill bytes 22 to 53 of 64. If the
    // list is shorter than the count, value(i) supplies 0 for the rest.
    const int count = qBound(0, channels.count, kMostChannels);
    for (int i = 0; i < count; ++i)
        frame.set(kValuesAt + i, std::uint8_t(qBound(0, channels.values.value(i), 255)));
    return frame.finish();
}

QByteArray EffectChannelTest::fillFrame(std::uint8_t model, int slot, bool allSlots, int value)
{
    CommandFrame frame(kFillLength, kSystem, model, kFill);
    // Byte 5 chooses the reach of the fill, 6 for all slots and 5 for one; the slot number is sent
    // in both cases.
    frame.set(5, allSlots ? 6 : 5);
    frame.set(6, std::uint8_t(value));
    frame.set(10, std::uint8_t(slot));
    return frame.finish();
}

std::optional<EffectChannelTest::Answer> EffectChannelTest::answer(const QByteArray& frame)
{
    // The length is tested first, so the byte accesses that follow stay inside the frame.
    if (frame.size() < kRecordLength || quint8(frame[2]) != kSystem || quint8(frame[4]) != kChannelRecord)
        return std::nullopt;
    const std::optional<channel_strip::Channels> strip = channel_strip::fromFrame(channel_strip::Mode::ChannelTest, frame);
    const int slot = quint8(frame[kSlotAt]);
    if (!strip || !isSlot(slot))
        return std::nullopt;
    Answer out;
    out.slot = slot;
    out.echo = quint8(frame[5]) == 1;
    // Count and list are both taken from the usable channels and so agree in length. setValue()
    // and setValues() rely on this when they index `values` below `count`.
    out.channels.count = strip->usable;
    for (int i = 0; i < strip->usable; ++i)
        out.channels.values << strip->values[std::size_t(i)];
    return out;
}

// The record rule gets callbacks that build a slot's read and write frames and name it, such as
// effect-test/7 for slot 7. They ask for the model code when they run, so a frame carries the code
// valid at that moment.
EffectChannelTest::EffectChannelTest(FrameSender& sender, Scheduler& scheduler, ModelCodeSource modelCode,
                                     QObject* parent)
    : QObject(parent),
      sender_(sender),
      modelCode_(std::move(modelCode)),
      slots_(sender, scheduler,
             {[this](const int& slot) { return readFrame(model(), slot); },
              [this](const int& slot, const Channels& channels) { return writeFrame(model(), slot, channels); },
              [](const int& slot) { return QByteArrayLiteral("effect-test/") + QByteArray::number(slot); }, kDelayMs,
              kDelayMs})
{
}

EffectChannelTest::~EffectChannelTest() = default;

void EffectChannelTest::attach(ReceiveDispatcher& dispatcher)
{
    dispatcher.addHandler(ReceiveRoute::EffectChannelTestResult, this,
                          [this](const QByteArray& frame) { receiveAnswer(frame); });
    dispatcher.addDamagedHandler(ReceiveRoute::EffectChannelTestResult, this,
                                 [this](const QByteArray&) { slots_.damaged(); });
}

const EffectChannelTest::Channels* EffectChannelTest::channels() const
{
    // Slot 0 is not a record key, so it is answered here without asking the record rule.
    return slot_ ? slots_.record(slot_) : nullptr;
}

void EffectChannelTest::open()
{
    open_ = true;
    // With no slot chosen there is nothing to read yet; the first read belongs to selectSlot().
    slot_ = 0;
    slots_.hideAll();
    emit slotChanged(slot_);
    emit channelsChanged();
}

void EffectChannelTest::close()
{
    open_ = false;
    slots_.hideAll();
}

void EffectChannelTest::selectSlot(int slot)
{
    if (!open_ || !isSlot(slot))
        return;
    // Set before the signals, since channels() looks up the record by slot_.
    slot_ = slot;
    emit slotChanged(slot_);
    // Read each time: the fixture in the slot may have changed meanwhile.
    slots_.hideAll();
    emit channelsChanged();
    slots_.showOnly(slot_);
}

void EffectChannelTest::setValue(int column, int value)
{
    if (!open_ || !slot_ || column < 0 || column >= kMostChannels)
        return;
    // The channel count is known only from the record, so the column is checked against it inside
    // the edit; a column beyond it changes nothing.
    slots_.edit(slot_, [column, value](Channels& c) {
        if (column < c.count)
            c.values[column] = qBound(0, value, 255);
    });
}

void EffectChannelTest::setValues(const QList<int>& values)
{
    if (!open_ || !slot_)
        return;
    // With a count of 3, only the first three of the strip's values are taken; with a shorter
    // list, the remaining channels keep theirs.
    slots_.edit(slot_, [values](Channels& c) {
        for (int i = 0; i < c.count && i < values.size(); ++i)
            c.values[i] = qBound(0, values.at(i), 255);
    });
}

void EffectChannelTest::fill(bool allSlots, int value)
{
    if (!open_ || !slot_)
        return;
    // Filling all slots needs a chosen slot too: its number goes into the frame, and it is the one
    // read back afterwards.
    sender_.send(fillFrame(model(), slot_, allSlots, value), kDelayMs);
    // The strip shows what the controller then holds, not a guess.
    slots_.reload(slot_);
}

void EffectChannelTest::receiveAnswer(const QByteArray& frame)
{
    if (!open_)
        return;
    const std::optional<Answer> taken = answer(frame);
    if (!taken)
        return;
    using Rule = RecordRule<int, Channels>;
    // Filed under the slot named in the answer, not under slot_, so a late answer for an earlier
    // slot is not taken for the one on show.
    if (slots_.receive(taken->slot, taken->channels, taken->echo ? Rule::Answer::WriteEcho : Rule::Answer::Read))
        emit channelsChanged();
}

void EffectChannelTest::linkLost()
{
    slots_.linkLost();
}
