#pragma once
#include <QByteArray>

#include <cstdint>

// The short commands of the library setting page (command 0x60). The lamp, group and slot-name
// records travel in the model's codecs (vantor/model), one per layout for both directions.
namespace patch_frames {

QByteArray libraryDeleteAll(std::uint8_t modelCode);
// "保存": the controller takes over the slot table and answers when done.
QByteArray librarySave(std::uint8_t modelCode);
// The library setting page's "刷新": the controller answers and every table is read again.
QByteArray pageRefresh(std::uint8_t modelCode);

}  // namespace patch_frames
