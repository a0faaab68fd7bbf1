/*
 * Reads controller answers into optional structs. A parser first checks the frame's minimum length
 * and its identifying bytes, and returns nullopt on a mismatch, so a caller can tell a foreign
 * frame from one that holds an empty row. Positions are fixed, while rows of varying length carry
 * a count byte and go through one helper that bounds it. Nothing is kept between calls.
 */
#include "vantor/central/central_replies.h"

#include <algorithm>

namespace central_replies {
namespace {

constexpr int kCodeLength = 64;
constexpr int kLearnedLength = 20;
constexpr int kOptionsLength = 20;

std::uint8_t at(const QByteArray& frame, int index)
{
    return std::uint8_t(frame.at(index));
}

// A count byte and up to `most` bytes after it; a count beyond the row is cut to it.
QByteArray counted(const QByteArray& frame, int countAt, int most)
{
    // With a limit of 5, a count byte of 9 still takes five bytes, and a count of 0 gives an empty
    // array.
    const int count = std::min<int>(at(frame, countAt), most);
    return frame.mid(countAt + 1, count);
}

}  // namespace

std::optional<CodeSequences> codeSequences(const QByteArray& frame)
{
    // The length test has to come first because at() does no bounds handling of its own; the
    // furthest index read below is 61.
    if (frame.size() < kCodeLength || at(frame, 2) != 0xD3)
        return std::nullopt;
    using code_rows::Medium;
    CodeSequences out;
    out.code = at(frame, 4);
    const QByteArray infrared = frame.mid(6, 4);
    // Four FF bytes mean no infrared code: the row stays out of the map and the flag is set. A
    // single byte other than FF makes it an ordinary row.
    out.infraredNone = infrared == QByteArray(4, char(0xFF));
    if (!out.infraredNone)
        out.rows[Medium::Infrared] = infrared;
    // A panel takes one count byte and five data bytes, so the counts lie six apart: 10, 16, 22,
    // 28.
    const int panelCounts[] = {10, 16, 22, 28};
    const Medium panels[] = {Medium::Panel1, Medium::Panel2, Medium::Panel3, Medium::Panel4};
    for (int i = 0; i < 4; ++i)
        out.rows[panels[i]] = counted(frame, panelCounts[i], 5);
    out.rows[Medium::Upstream] = counted(frame, 34, 12);
    out.rows[Medium::Downstream] = counted(frame, 47, 12);
    out.cheer = at(frame, 60) == 1;
    out.boo = at(frame, 61) == 1;
    return out;
}

std::optional<LearnedCode> learnedCode(const QByteArray& frame)
{
    if (frame.size() < kLearnedLength || at(frame, 2) != 0xD4)
        return std::nullopt;
    const bool infrared = at(frame, 5) == std::uint8_t(code_rows::Medium::Infrared);
    const code_rows::Medium medium = infrared ? code_rows::Medium::Infrared : code_rows::Medium::Panel1;
    // The dereference holds because both possible media have an entry in the row table.
    const int most = code_rows::rowOf(medium)->enterable;
    return LearnedCode{medium, counted(frame, 6, most)};
}

std::optional<OptionBytes> options(const QByteArray& frame)
{
    if (frame.size() < kOptionsLength || at(frame, 2) != 0x64 || at(frame, 4) != 0x02)
        return std::nullopt;
    OptionBytes out;
    for (int i = 0; i < 5; ++i) {
        // Zero is a real value here and is stored; just 0xFF leaves the entry empty.
        const std::uint8_t value = at(frame, 6 + i);
        if (value != 0xFF)
            out[std::size_t(i)] = value;
    }
    return out;
}

}  // namespace central_replies
