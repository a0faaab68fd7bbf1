#pragma once
#include "vantor/model/table_records.h"

#include <QString>

#include <functional>
#include <optional>

// Which number a saved figure goes under. User figures keep their own number; a built-in one
// (motion 0 to 50, gradient 11 to 60) goes to the first user number whose name is empty.
namespace figure_numbers {

inline constexpr int kFirstUserMotion = 51;
inline constexpr int kLastUserMotion = 254;  // 255 is "自定义", the custom points
inline constexpr int kFirstUserGradient = 61;
inline constexpr int kLastUserGradient = 255;
inline constexpr int kLastSystemGradient = 10;

int firstUser(FigureTable table);
int lastUser(FigureTable table);

// True when a figure opened as `opened` is saved under that number.
bool savesUnderOwnNumber(FigureTable table, int opened);

struct NameTable {
    // Empty for a number without a name.
    std::function<QString(int)> name;
    // False for a number whose name the program has not yet read.
    std::function<bool(int)> known;
};

struct Choice {
    enum class Kind { Number, ReadFirst } kind;
    // The number to save under, or the number whose name must be read before choosing.
    int number;
    bool operator==(const Choice&) const = default;
};

// The first free user number; a name not yet read is read first. When every user number is
// named, the last one (its figure is then replaced, after the user's yes).
Choice choose(FigureTable table, int opened, const NameTable& names);

}  // namespace figure_numbers
