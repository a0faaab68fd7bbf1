#pragma once
#include <QByteArray>

#include <cstdint>

// What an acknowledgement of the 57600 rate means; the session keeps the one current purpose.
enum class RateSwitchPurpose : std::int32_t { ConnectionSetUp = 0, TransferWaiting = 1, Nothing = 2 };

// What a controller exchange (transfers, connect-time reads) needs from the link. The answer to
// the rate switch comes back as LinkSession::transferMayStart when it lets a waiting transfer
// start (purpose TransferWaiting, or one of the fast rate codes).
class TransferLink {
public:
    virtual ~TransferLink() = default;
    virtual std::uint8_t modelCode() const = 0;
    // Queue a frame or packet; the next one leaves no earlier than `delayAfterMs` later.
    virtual void send(const QByteArray& bytes, int delayAfterMs) = 0;
    // Set the rate-switch purpose, then send the rate-switch request (57600, no delay).
    virtual void requestRateSwitch(RateSwitchPurpose purpose) = 0;
};
