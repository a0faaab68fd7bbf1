#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

// One of the four lines of device information the controller sends (0xDB, 90 bytes).
struct DeviceInformationLine {
    static constexpr int kLines = 4;
    static constexpr int kLongestText = 80;
    int line = 0;  // 1 to 4
    QString text;

    // Nothing for a frame that is not a line 1 to 4.
    static std::optional<DeviceInformationLine> fromFrame(const QByteArray& frame);
    static QByteArray request(std::uint8_t model);
};
