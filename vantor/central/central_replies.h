#pragma once
#include "vantor/central/central_frames.h"
#include "vantor/central/code_rows.h"

#include <QByteArray>

#include <map>
#include <optional>

// The controller's central-control answers, read into what the page shows.
namespace central_replies {

// A code's sequences. A medium missing from `rows` leaves its boxes as they are (an infrared
// code of all FF clears just the four boxes it has).
struct CodeSequences {
    int code = 0;
    std::map<code_rows::Medium, QByteArray> rows;
    bool infraredNone = false;
    bool cheer = false;
    bool boo = false;
};
std::optional<CodeSequences> codeSequences(const QByteArray& frame);

struct LearnedCode {
    code_rows::Medium medium;  // infrared, or wall panel 1 for every other row code
    QByteArray bytes;          // at most the row's enterable count
};
std::optional<LearnedCode> learnedCode(const QByteArray& frame);

// Bytes 6 to 10; nullopt entries (0xFF on the wire) leave their controls unchanged.
using OptionBytes = std::array<std::optional<std::uint8_t>, 5>;
std::optional<OptionBytes> options(const QByteArray& frame);

}  // namespace central_replies
