/*
 * Translates between the page's combo indexes and the controller's settings frame. writeFrame()
 * and takeAnswer() use the same bytes, 6 to 11, for the six fields, so a change of layout has to
 * be made in both.
 */
#include "vantor/global/global_settings_record.h"

#include "vantor/link/command_frame.h"

namespace {

constexpr std::uint8_t kSystem = 0x64;
constexpr std::uint8_t kSettings = 0x03;
constexpr int kLength = 20;
constexpr std::uint8_t kRate4800 = 0x48;
constexpr std::uint8_t kRate9600 = 0x96;

}  // namespace

QByteArray GlobalSettings::readRequest(std::uint8_t model)
{
    CommandFrame frame(kLength, kSystem, model, kSettings);
    // takeAnswer() accepts 0xFF for none of the fields, so these bytes could not be mistaken for
    // settings.
    for (int i = 6; i <= 12; ++i)
        frame.set(i, 0xFF);
    return frame.finish();
}

QByteArray GlobalSettings::writeFrame(std::uint8_t model) const
{
    CommandFrame frame(kLength, kSystem, model, kSettings);
    frame.set(5, 1);
    // Only the rate the controller stores and listens at after power-up; the link's own rate
    // switches use codes this page never sends.
    frame.set(6, index[Rate] == 0 ? kRate4800 : kRate9600);
    // Sent counting from 1: indexes 0 to 2 become 1 to 3, and takeAnswer() subtracts the 1 again.
    frame.set(7, std::uint8_t(index[Protocol] + 1));
    // The last four fields follow in enum order: ByteInterval in byte 8, ShakeScene2 in byte 11.
    for (int f = ByteInterval; f < FieldCount; ++f)
        frame.set(8 + f - ByteInterval, std::uint8_t(index[std::size_t(f)]));
    frame.set(12, 0xFF);
    return frame.finish();
}

bool GlobalSettings::isAnswer(const QByteArray& frame)
{
    return frame.size() >= kLength && quint8(frame[2]) == kSystem && quint8(frame[4]) == kSettings;
}

void GlobalSettings::takeAnswer(const QByteArray& frame)
{
    if (!isAnswer(frame))
        return;
    // Read as unsigned, since where char is signed a byte of 201 would turn negative and pass the
    // upper limit.
    const auto at = [&frame](int i) { return int(quint8(frame[i])); };
    if (at(6) == kRate4800)
        index[Rate] = 0;
    else if (at(6) == kRate9600)
        index[Rate] = 1;
    if (at(7) >= 1 && at(7) <= 3)
        index[Protocol] = at(7) - 1;
    for (int f : {ByteInterval, FrameInterval})
        if (at(8 + f - ByteInterval) <= kLongestInterval)
            index[std::size_t(f)] = at(8 + f - ByteInterval);
    for (int f : {ShakeScene1, ShakeScene2})
        if (at(8 + f - ByteInterval) <= 1)
            index[std::size_t(f)] = at(8 + f - ByteInterval);
}
