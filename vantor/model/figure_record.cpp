/*
 * Turns a figure, its number, twelve points and name, into a frame and back. The builders fill a
 * CommandFrame at the offsets from the header and close it with finish(); decode reads the same
 * offsets. Names pass through cutNameBytes in both directions, and cutName gives the text that
 * survives the trip.
 */
#include "vantor/model/figure_record.h"

#include "common/gbk_text.h"
#include "vantor/link/command_frame.h"

#include <algorithm>

namespace figure_record {

// Twelve points of two bytes fill offsets 9 to 32, right up to the name length at 33, so this
// count cannot grow without moving the name.
constexpr int kPoints = 12;

std::uint8_t subCommand(FigureTable table)
{
    return table == FigureTable::Motion ? kMotionSub : kGradientSub;
}

std::optional<FigureTable> tableOf(std::uint8_t sub)
{
    if (sub == kMotionSub)
        return FigureTable::Motion;
    if (sub == kGradientSub)
        return FigureTable::Colour;
    return std::nullopt;
}

QByteArray nameBytes(const QString& name)
{
    return cutNameBytes(gbk::encode(name));
}

QByteArray cutNameBytes(const QByteArray& bytes)
{
    int length = 0;
    // A GBK lead byte (0x81..0xFE) starts a two-byte character.
    while (length < bytes.size()) {
        const int width = std::uint8_t(bytes[length]) >= 0x81 ? 2 : 1;
        // After 15 single-byte characters a two-byte one would need 17 bytes, so it is left out
        // whole and 15 bytes remain.
        if (length + width > kNameBytes)
            break;
        length += width;
    }
    // A lead byte at the very end of the input counts as two and takes length one past the data;
    // min brings it back.
    return bytes.left(std::min<int>(length, int(bytes.size())));
}

QString cutName(const QString& name)
{
    return gbk::decode(nameBytes(name));
}

QByteArray readRequest(std::uint8_t model, FigureTable table, int mode, int number)
{
    CommandFrame frame(kLength, kCommand, model, subCommand(table));
    frame.set(kAction, 0);
    frame.set(kMode, std::uint8_t(mode));
    frame.set(kNumber, std::uint8_t(number));
    return frame.finish();
}

QByteArray writeFrame(std::uint8_t model, const Figure& figure, int mode)
{
    CommandFrame frame(kLength, kCommand, model, subCommand(figure.table));
    frame.set(kAction, 1);
    frame.set(kMode, std::uint8_t(mode));
    frame.set(kNumber, std::uint8_t(figure.number));
    for (int i = 0; i < kPoints; ++i) {
        // Without the clamp the cast would wrap, and a coordinate of 256 would go out as 0.
        frame.set(kPointsOffset + 2 * i, std::uint8_t(std::clamp(figure.points[size_t(i)].x(), 0, 255)));
        frame.set(kPointsOffset + 2 * i + 1, std::uint8_t(std::clamp(figure.points[size_t(i)].y(), 0, 255)));
    }
    const QByteArray name = nameBytes(figure.name);
    frame.set(kNameLength, std::uint8_t(name.size()));
    frame.setBytes(kNameOffset, name);
    return frame.finish();
}

std::optional<Figure> decode(const QByteArray& frame)
{
    if (frame.size() < kLength)
        return std::nullopt;
    const std::optional<FigureTable> table = tableOf(std::uint8_t(frame[4]));
    if (!table)
        return std::nullopt;
    Figure figure;
    figure.table = *table;
    figure.number = std::uint8_t(frame[kNumber]);
    for (int i = 0; i < kPoints; ++i)
        figure.points[size_t(i)] = QPoint(std::uint8_t(frame[kPointsOffset + 2 * i]),
                                          std::uint8_t(frame[kPointsOffset + 2 * i + 1]));
    // The length byte can say up to 255, so it is capped at the field's 16 bytes. A zero byte
    // inside that range ends the name earlier.
    const int length = std::min<int>(std::uint8_t(frame[kNameLength]), kNameBytes);
    QByteArray name = frame.mid(kNameOffset, length);
    const int nul = name.indexOf('\0');
    if (nul >= 0)
        name.truncate(nul);
    figure.name = gbk::decode(cutNameBytes(name));
    return figure;
}

}  // namespace figure_record
