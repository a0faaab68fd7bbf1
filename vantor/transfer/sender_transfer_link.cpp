/*
 * Asks for a rate switch and decides from the answer whether a transfer may start. The purpose is
 * stored before sending because the answer depends on it: 0xA5 starts only a waiting transfer,
 * 0xA7 to 0xAB start one for any purpose.
 */
#include "vantor/transfer/sender_transfer_link.h"

#include "vantor/link/command_frame.h"

QByteArray rateSwitchRequest(std::uint8_t modelCode)
{
    CommandFrame frame(20, 0x64, modelCode, 0x03);
    frame.set(5, 1);
    frame.set(6, 0xA5);
    for (int i = 7; i <= 12; ++i)
        frame.set(i, 0xFF);
    return frame.finish();
}

void SenderTransferLink::requestRateSwitch(RatePurpose purpose)
{
    purpose_ = purpose;
    sender_.send(rateSwitchRequest(modelCode_), 0);
}

void SenderTransferLink::rateAnswer(const QByteArray& frame)
{
    if (frame.size() < 7)
        return;
    const std::uint8_t code = std::uint8_t(frame.at(6));
    const bool fastRate = code >= 0xA7 && code <= 0xAB;
    if ((code == 0xA5 && purpose_ == RatePurpose::TransferWaiting) || fastRate) {
        if (onTransferMayStart_)
            onTransferMayStart_();
    }
}
