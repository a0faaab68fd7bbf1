/*
 * Builds a command frame in a zero-filled buffer; finish works on a copy, so the same object can
 * be changed and finished again.
 */
#include "vantor/link/command_frame.h"

#include "common/controller_protocol.h"

CommandFrame::CommandFrame(int length, std::uint8_t command, std::uint8_t modelCode, std::uint8_t subCommand)
    : bytes_(length, '\0')
{
    Q_ASSERT(length >= 5);
    bytes_[0] = char(0xFA);
    bytes_[1] = char(length);
    bytes_[2] = char(command);
    bytes_[3] = char(modelCode);
    bytes_[4] = char(subCommand);
}

void CommandFrame::set(int index, std::uint8_t value)
{
    // The last index is reserved for the checksum: in a 10-byte frame 8 is the highest index that
    // can be set, and 9 is refused.
    Q_ASSERT(index >= 0 && index < bytes_.size() - 1);
    if (index < 0 || index >= bytes_.size() - 1)
        return;
    bytes_[index] = char(value);
}

void CommandFrame::setBytes(int index, const QByteArray& bytes)
{
    for (int i = 0; i < bytes.size(); ++i)
        set(index + i, std::uint8_t(bytes[i]));
}

std::uint8_t CommandFrame::at(int index) const
{
    return std::uint8_t(bytes_.at(index));
}

QByteArray CommandFrame::finish() const
{
    QByteArray out = bytes_;
    out[out.size() - 1] = char(controller_protocol::checksum(out, int(out.size()) - 1));
    return out;
}
