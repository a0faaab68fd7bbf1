#pragma once
#include "vantor/model/table_records.h"

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// Points 1 to 12 of a figure, point n at [n - 1].
using FigurePoints = std::array<QPoint, 12>;

// The figure frame: command 0x61, 64 bytes, sub-command 0x80 (motion) or 0x81 (gradient).
namespace figure_record {

inline constexpr int kLength = 64;
inline constexpr std::uint8_t kCommand = 0x61;
inline constexpr std::uint8_t kMotionSub = 0x80;
inline constexpr std::uint8_t kGradientSub = 0x81;
inline constexpr int kAction = 5;
inline constexpr int kMode = 7;
inline constexpr int kNumber = 8;
inline constexpr int kPointsOffset = 9;
inline constexpr int kNameLength = 33;
inline constexpr int kNameOffset = 34;
inline constexpr int kNameBytes = 16;

std::uint8_t subCommand(FigureTable table);
std::optional<FigureTable> tableOf(std::uint8_t subCommand);

struct Figure {
    FigureTable table = FigureTable::Motion;
    int number = 0;
    FigurePoints points{};
    QString name;
};

QByteArray readRequest(std::uint8_t model, FigureTable table, int mode, int number);
// The name goes out cut to 16 bytes at a character boundary.
QByteArray writeFrame(std::uint8_t model, const Figure& figure, int mode);
// An answer (or a write's echo); nothing when it is not a whole figure frame.
std::optional<Figure> decode(const QByteArray& frame);

// The name as the controller stores it: GBK, at most 16 bytes, never half a character.
QByteArray cutNameBytes(const QByteArray& gbkBytes);
QByteArray nameBytes(const QString& name);
QString cutName(const QString& name);

}  // namespace figure_record
