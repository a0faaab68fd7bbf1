#pragma once
#include "vantor/effect/effect_time_line_frames.h"

#include <QByteArray>

#include <vector>

// The controller's answer to the read of all groups' blocks, as the tests play it: packet
// `packetNo` of three, the block count it claims and the 5-byte entries it carries (those that
// fit; nothing is checked, so broken packets can be built too).
inline QByteArray groupBlocksPacket(int packetNo, int claimedCount, const std::vector<effect_frames::BlockEntry>& entries)
{
    QByteArray packet(527, '\0');
    packet.replace(0, 4, QByteArray::fromHex("AAF8F9AA"));
    packet[6] = char(0x61);
    packet[8] = char(0x0E);
    packet[12] = char(packetNo);
    packet[13] = char(claimedCount);
    int at = 14;
    for (const effect_frames::BlockEntry& e : entries) {
        if (at + 5 > packet.size())
            break;
        packet[at] = char(e.group);
        packet[at + 1] = char(e.start & 0xFF);
        packet[at + 2] = char(e.start >> 8);
        packet[at + 3] = char(e.end & 0xFF);
        packet[at + 4] = char(e.end >> 8);
        at += 5;
    }
    return packet;
}
