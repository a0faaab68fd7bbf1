#pragma once
#include "recording_frame_sender.h"
#include "vantor/link/system_frames.h"
#include "vantor/link/transfer_link.h"

#include <vector>

// A TransferLink for exchange tests that play the controller's answers by hand: it records what
// is sent and which rate-switch purposes were asked for. The test itself decides when a transfer
// may start (TransferEngine::rateAcknowledged()); the rule that decides it in the program lives
// in the link session and is tested there.
class RecordingTransferLink : public TransferLink {
public:
    std::uint8_t modelCode() const override { return modelCodeValue; }
    void send(const QByteArray& bytes, int delayAfterMs) override { sender.send(bytes, delayAfterMs); }
    void requestRateSwitch(RateSwitchPurpose purpose) override
    {
        purposes.push_back(purpose);
        sender.send(system_frames::rateSwitchRequest(modelCodeValue), 0);
    }

    std::uint8_t modelCodeValue = 0xB3;
    RecordingFrameSender sender;
    std::vector<RateSwitchPurpose> purposes;
};
