#pragma once
#include "sim/core/wire.h"

#include <QByteArray>
#include <QtGlobal>

// The end-to-end suites play against more than one kind of controller. CTest runs each of them
// once as they are and once more with VANTOR_TEST_REPLY_CHECKSUM=xor (vantor_add_controller_variant
// in tests/CMakeLists.txt): a controller that fills the last byte of its replies and packets by
// a rule of its own, which the protocol allows.
namespace controller_variant {

inline roomsim::wire::ChecksumRule replyChecksum()
{
    const QByteArray rule = qgetenv("VANTOR_TEST_REPLY_CHECKSUM");
    if (rule == "xor")
        return roomsim::wire::ChecksumRule::Xor;
    if (rule == "zero")
        return roomsim::wire::ChecksumRule::Zero;
    return roomsim::wire::ChecksumRule::Sum;
}

// A late controller (VANTOR_TEST_ANSWER_DELAY_MS, vantor_add_late_controller_variant): every
// answer leaves this long after its request, as roomsim's --delay 100%:MS plays it. 0: at once.
inline int answerDelayMs()
{
    return qEnvironmentVariableIntValue("VANTOR_TEST_ANSWER_DELAY_MS");
}

// Damaged answers can only be told apart from good ones where the controller sends the sum.
inline bool checksumsProtect()
{
    return replyChecksum() == roomsim::wire::ChecksumRule::Sum;
}

}  // namespace controller_variant
