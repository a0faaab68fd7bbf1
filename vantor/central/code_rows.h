#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The media a code has a byte sequence on, as rows of twelve hexadecimal boxes.
namespace code_rows {

inline constexpr int kBoxesPerRow = 12;

enum class Medium : std::uint8_t {
    Panel1 = 1,
    Panel2 = 2,
    Panel3 = 3,
    Panel4 = 4,
    Infrared = 5,
    Upstream = 6,
    Downstream = 7,
};
inline constexpr std::uint8_t kCheerAndBooRow = 8;

struct Row {
    Medium medium;
    const char* label;   // UTF-8
    int enterable;       // boxes the installer can fill
    bool learnable;      // has "学习"/"退出学习"
    bool usable;         // panels 2 to 4 are shown but not offered
    bool asksBeforeErase;
};

// In the order the page shows them.
const std::vector<Row>& rows();
const Row* rowOf(Medium medium);

// The bytes a row's boxes stand for: boxes read in order up to the first empty one (after
// trimming); each gives its first two characters as hexadecimal digits, any other character
// counting 0, and a box of one character gives 0.
QByteArray parseBoxes(const QStringList& boxes);
// Box texts for `bytes`: two upper-case digits each, then empty boxes up to the row's end.
QStringList boxTexts(const QByteArray& bytes);

}  // namespace code_rows
