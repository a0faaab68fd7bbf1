#pragma once
#include "common/controller_protocol.h"

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <utility>

// Controller answers as the dispatcher hands them to the scene page.
namespace scene_test_frames {

// 95-byte light record answer for `scene`; `bytes` are (offset, value) pairs.
inline QByteArray lightRecord(std::uint8_t model, int scene,
                              std::initializer_list<std::pair<int, std::uint8_t>> bytes = {})
{
    QByteArray frame(95, '\0');
    frame[0] = char(0xFD);
    frame[1] = char(95);
    frame[2] = char(0x31);
    frame[3] = char(model);
    frame[4] = char(scene);
    for (const auto& [offset, value] : bytes)
        frame[offset] = char(value);
    frame[94] = char(controller_protocol::checksum(frame, 94));
    return frame;
}

inline QByteArray functionSettings(std::uint8_t model, int scene, std::uint8_t bass, std::uint8_t effect,
                                   std::uint8_t shake, std::uint8_t interval, std::uint8_t continuation)
{
    QByteArray frame(20, '\0');
    const std::uint8_t head[] = {0xFD, 20, 0x64, model, 0x01, 0x00, std::uint8_t(scene),
                                 bass, effect, shake, interval, continuation};
    for (int i = 0; i < int(sizeof head); ++i)
        frame[i] = char(head[i]);
    frame[19] = char(controller_protocol::checksum(frame, 19));
    return frame;
}

inline QByteArray keyReport(std::uint8_t key, std::uint8_t brightness)
{
    QByteArray frame(6, '\0');
    frame[0] = char(0xFC);
    frame[1] = char(key);
    frame[4] = char(0xB9);
    frame[5] = char(brightness);
    return frame;
}

inline std::uint8_t byteAt(const QByteArray& frame, int index)
{
    return std::uint8_t(frame.at(index));
}

}  // namespace scene_test_frames
