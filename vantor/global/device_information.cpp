/*
 * Builds the request for the device information and turns each answer frame into a numbered line
 * of decoded text.
 */
#include "vantor/global/device_information.h"

#include "common/gbk_text.h"
#include "vantor/link/command_frame.h"

#include <algorithm>

std::optional<DeviceInformationLine> DeviceInformationLine::fromFrame(const QByteArray& frame)
{
    constexpr int kTextAt = 6;
    if (frame.size() <= kTextAt || quint8(frame[2]) != 0xDB)
        return std::nullopt;
    const int line = quint8(frame[4]);
    if (line < 1 || line > kLines)
        return std::nullopt;
    // The text never reaches into the checksum, whatever the length byte says.
    const int room = int(frame.size()) - 1 - kTextAt;
    // The smallest of three bounds wins: a 20-byte frame whose length byte says 50 has room for
    // 13, so 13 bytes are taken.
    const int length = std::min({int(quint8(frame[5])), kLongestText, room});
    QByteArray text = frame.mid(kTextAt, length);
    const int zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    return DeviceInformationLine{line, gbk::decode(text)};
}

QByteArray DeviceInformationLine::request(std::uint8_t model)
{
    return CommandFrame(8, 0xDB, model).finish();
}
