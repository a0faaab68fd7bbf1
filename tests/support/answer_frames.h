#pragma once
// Frames laid out by hand, byte by byte, for tests that play the controller (or the PC) without
// going through the program's own codecs: a wrong offset in a codec then shows as a failing test
// instead of being copied into the expected bytes.
#include "common/controller_protocol.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <initializer_list>
#include <set>
#include <utility>

namespace answer_frames {

inline constexpr std::uint8_t kFromController = 0xFD;
inline constexpr std::uint8_t kFromPc = 0xFA;
inline constexpr std::uint8_t kModel = 0xB3;

// `head` from byte 0, zeros up to the last byte, then the checksum of everything before it.
inline QByteArray sealed(QByteArray head, int length)
{
    head.append(QByteArray(length - 1 - int(head.size()), '\0'));
    head.append(char(controller_protocol::checksum(head, int(head.size()))));
    return head;
}

inline QByteArray sealed(std::initializer_list<int> head, int length,
                         std::initializer_list<std::pair<int, int>> at = {})
{
    QByteArray frame(length - 1, '\0');
    int i = 0;
    for (int b : head)
        frame[i++] = char(b);
    for (const auto& [offset, value] : at)
        frame[offset] = char(value);
    return sealed(frame, length);
}

// The same frame with its checksum off: what a noisy line delivers.
inline QByteArray damaged(QByteArray frame)
{
    frame[frame.size() - 1] = char(std::uint8_t(frame.back()) ^ 0x5A);
    return frame;
}

// Lamp frame, command 0x60 sub-command 1, 32 bytes.
struct Lamp {
    int action = 0;  // 0 read, 1 written, 0xF1 delete one, 0xFF delete all
    int number = 1;
    bool enabled = true;
    int dmxStart = 0;
    int channels = 0;
    QByteArray name{};  // GBK, at most 16 bytes
    int slot = 0;
    std::uint8_t start = kFromController;
    std::uint8_t model = kModel;
};

inline QByteArray lamp(const Lamp& l)
{
    QByteArray head;
    head += char(l.start);
    head += char(32);                          // 1: length
    head += char(0x60);                        // 2: command
    head += char(l.model);                     // 3: model code
    head += char(0x01);                        // 4: sub-command
    head += char(l.action);                    // 5
    head += char(l.number);                    // 6
    head += char(l.enabled ? 1 : 0);           // 7
    head += char(l.dmxStart >> 8);             // 8: address, high byte first
    head += char(l.dmxStart & 0xFF);           // 9
    head += char(l.channels);                  // 10
    head += char(l.name.size());               // 11: name length
    head += l.name + QByteArray(16 - int(l.name.size()), '\0');  // 12-27
    head += char(l.slot);                      // 28: library slot
    return sealed(head, 32);
}

// Group frame, command 0x60 sub-command 2, 40 bytes.
struct Group {
    int action = 0;  // 0 read, 1 written, 0xF1 delete one, 0xFF delete all
    int number = 1;
    bool enabled = true;
    std::set<int> lamps{};  // 1..56
    QByteArray name{};    // GBK, at most 16 bytes
    std::uint8_t start = kFromController;
    std::uint8_t model = kModel;
};

inline QByteArray group(const Group& g)
{
    QByteArray head;
    head += char(g.start);
    head += char(40);                 // 1: length
    head += char(0x60);               // 2: command
    head += char(g.model);            // 3: model code
    head += char(0x02);               // 4: sub-command
    head += char(g.action);           // 5
    head += char(0x01);               // 6: always 1
    head += char(0x00);               // 7
    head += char(g.number);           // 8
    head += char(g.enabled ? 1 : 0);  // 9
    QByteArray bitmap(7, '\0');       // 10-16: lamp 1 is the top bit of byte 10
    for (int k : g.lamps)
        bitmap[(k - 1) / 8] = char(std::uint8_t(bitmap[(k - 1) / 8]) | (0x80 >> ((k - 1) % 8)));
    head += bitmap;
    head += char(g.name.size());      // 17: name length
    head += g.name;                   // 18-33
    return sealed(head, 40);
}

// Library slot name page, command 0x60 sub-command 3, 180 bytes: five entries of a length byte
// and 32 name bytes from byte 8.
inline QByteArray libraryPage(int page, int total, const QList<QByteArray>& names,
                              std::uint8_t model = kModel)
{
    QByteArray head;
    head += char(kFromController);
    head += char(0xB4);  // 1: 180
    head += char(0x60);
    head += char(model);
    head += char(0x03);
    head += char(0x00);  // 5: answer to a read
    head += char(page);  // 6
    head += char(total); // 7
    for (const QByteArray& name : names)
        head += char(name.size()) + name + QByteArray(32 - int(name.size()), '\0');
    return sealed(head, 180);
}

// Scene module answer, command 0x61 sub-command 0xA1, 20 bytes: the record number in byte 6,
// eight channel-kind values from byte 7.
inline QByteArray sceneModule(int record, std::initializer_list<int> values, std::uint8_t model = kModel)
{
    QByteArray head;
    head += char(kFromController);
    head += char(20);
    head += char(0x61);
    head += char(model);
    head += char(0xA1);
    head += char(0x00);
    head += char(record);  // 6
    for (int v : values)   // 7-14
        head += char(v);
    return sealed(head, 20);
}

// RDM answer relayed from one fixture: FD len CC M code kind uid[6] n data... checksum.
inline QByteArray rdm(int code, int kind, std::initializer_list<int> uid, const QByteArray& data,
                      std::uint8_t model = kModel)
{
    QByteArray head;
    for (int b : {int(kFromController), 14 + int(data.size()), 0xCC, int(model), code, kind})
        head.append(char(b));
    for (int b : uid)
        head.append(char(b));
    head.append(char(data.size()));
    head.append(data);
    return sealed(head, 14 + int(data.size()));
}

// The fixture count: FD 10 CD M FE kind 0 0 0 0 0 0 0 count 0 checksum.
inline QByteArray rdmCount(int count, int kind = 0x41, std::uint8_t model = kModel)
{
    return sealed({kFromController, 0x10, 0xCD, model, 0xFE, kind}, 16, {{13, count}});
}

// The RDM state switch answer: byte 6 = 0xF1 on, 0xF0 off.
inline QByteArray rdmState(bool on, std::uint8_t model = kModel)
{
    return sealed({kFromController, 0x14, 0x60, model, 0x11, 0x00, on ? 0xF1 : 0xF0}, 20);
}

}  // namespace answer_frames
