#pragma once
#include "common/controller_protocol.h"

#include <QByteArray>

#include <initializer_list>

// "FA 0A C9" -> bytes.
inline QByteArray hexBytes(const char* spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

inline QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// An FD reply as the controller sends it: header, `length` bytes long, payload bytes from index
// 5 on, the rest `fill`, the last byte the sum of the others.
inline QByteArray reply(int length, int command, int sub, std::initializer_list<int> payload = {}, int model = 0xB3,
                        char fill = 0)
{
    QByteArray out(length, fill);
    out[0] = char(0xFD);
    out[1] = char(length);
    out[2] = char(command);
    out[3] = char(model);
    out[4] = char(sub);
    int i = 5;
    for (int v : payload)
        out[i++] = char(v);
    if (length >= 2)
        out[length - 1] = char(controller_protocol::checksum(out, length - 1));
    return out;
}

// The same bytes with the last one no longer the sum: a controller that fills it otherwise.
inline QByteArray unsealed(QByteArray frame)
{
    const int last = int(frame.size()) - 1;
    frame[last] = char(controller_protocol::checksum(frame, last) ^ 0x5A);
    return frame;
}
