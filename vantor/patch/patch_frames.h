#pragma once
#include <QByteArray>

#include <cstdint>
#include <set>
#include <vector>

// Frames the library setting page sends (command 0x60). The layouts are the ones the answers
// are read with (vantor/transfer/table_records.h); every frame is built here and nowhere else.
namespace patch_frames {

struct LampWrite {
    int lampNo = 0;
    bool enabled = true;
    QByteArray name;  // GBK, at most 16 bytes are sent
    quint16 dmxStart = 0;
    quint8 channels = 0;
    quint8 librarySlot = 0;
};
QByteArray lampWrite(std::uint8_t modelCode, const LampWrite& lamp);
QByteArray lampDeleteOne(std::uint8_t modelCode, int lampNo);
QByteArray lampDeleteAll(std::uint8_t modelCode);

struct GroupWrite {
    int groupNo = 0;
    bool enabled = true;
    std::set<int> lamps;  // 1..56; others are left out
    QByteArray name;      // GBK, at most 16 bytes are sent
};
// The seven bitmap bytes: lamp 1 is the top bit of the first byte.
QByteArray groupBitmap(const std::set<int>& lamps);
QByteArray groupWrite(std::uint8_t modelCode, const GroupWrite& group);
QByteArray groupDeleteOne(std::uint8_t modelCode, int groupNo);
QByteArray groupDeleteAll(std::uint8_t modelCode);

// The slot table in pages of five names (GBK, at most 32 bytes each), page 1 first; at least
// one page, so an empty table is written as a total of 0.
std::vector<QByteArray> libraryNamePages(std::uint8_t modelCode, const std::vector<QByteArray>& names);
QByteArray libraryDeleteAll(std::uint8_t modelCode);
// "保存": the controller takes over the slot table and answers when done.
QByteArray librarySave(std::uint8_t modelCode);
// The library setting page's "刷新": the controller answers and every table is read again.
QByteArray pageRefresh(std::uint8_t modelCode);

}  // namespace patch_frames
