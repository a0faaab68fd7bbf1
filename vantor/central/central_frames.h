#pragma once
#include "vantor/central/code_rows.h"

#include <QByteArray>

#include <array>
#include <cstdint>

// Every frame the central-control page sends.
namespace central_frames {

using Options = std::array<std::uint8_t, 5>;  // bytes 6 to 10 of the options frame

QByteArray readCode(std::uint8_t model, int code);
QByteArray startLearning(std::uint8_t model, int code, code_rows::Medium medium);
QByteArray stopLearning(std::uint8_t model, int code);
// At most twelve bytes are carried.
QByteArray writeSequence(std::uint8_t model, int code, code_rows::Medium medium, const QByteArray& bytes);
QByteArray eraseSequence(std::uint8_t model, int code, code_rows::Medium medium);
QByteArray cheerAndBoo(std::uint8_t model, int code, bool cheer, bool boo);
// Five bytes without a checksum.
QByteArray testCode(int code);
QByteArray readOptions(std::uint8_t model);
QByteArray writeOptions(std::uint8_t model, const Options& options);

}  // namespace central_frames
