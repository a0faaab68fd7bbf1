/*
 * Describes the byte layout of the table frames and declares the structs and functions that work
 * on them. Offsets count from the start of the whole frame or packet, and a Field pairs an offset
 * with a width in bytes. The lamp, group, channel and scene module requests take their offsets
 * from the same constants as the decoders, so a change here moves both directions together.
 */
#pragma once
#include "vantor/link/field_table.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <set>
#include <vector>

// Lamp frame, command 0x60 sub-command 1, 32 bytes, both directions.
namespace lamp_frame {
inline constexpr int kLength = 32;
inline constexpr Field action{5, 1};
inline constexpr Field lampNo{6, 1};
inline constexpr Field enabled{7, 1};
inline constexpr Field dmxStart{8, 2};
inline constexpr Field channels{10, 1};
inline constexpr Field nameLength{11, 1};
inline constexpr int kNameOffset = 12;
// The name fills bytes 12 to 27, right up to the library slot at 28.
inline constexpr int kNameBytes = 16;
inline constexpr Field librarySlot{28, 1};
}  // namespace lamp_frame

// Group frame, command 0x60 sub-command 2, 40 bytes, both directions.
namespace group_frame {
inline constexpr int kLength = 40;
inline constexpr Field action{5, 1};
// Set to 1 in a read request; the decoder does not read it.
inline constexpr Field one{6, 1};
inline constexpr Field groupNo{8, 1};
inline constexpr Field enabled{9, 1};
inline constexpr int kBitmapOffset = 10;
// Seven bytes give 56 lamp bits in bytes 10 to 16, with the name length right behind them.
inline constexpr int kBitmapBytes = 7;
inline constexpr Field nameLength{17, 1};
inline constexpr int kNameOffset = 18;
inline constexpr int kNameBytes = 16;
}  // namespace group_frame

// Library slot name page, command 0x60 sub-command 3, 180 bytes.
namespace library_page {
inline constexpr int kLength = 180;
inline constexpr Field pageNo{6, 1};
inline constexpr Field total{7, 1};
inline constexpr int kEntriesOffset = 8;
// One length byte and 32 name bytes. Five entries from byte 8 end before byte 173.
inline constexpr int kEntryBytes = 33;
inline constexpr int kEntriesPerPage = 5;
inline constexpr int kNameBytes = 32;
}  // namespace library_page

// Channel data answer, command 0x60 sub-command 4, 46 bytes.
namespace channel_data_reply {
inline constexpr int kLength = 46;
inline constexpr Field blockNo{6, 1};
inline constexpr int kBlockOffset = 8;
inline constexpr int kBlockBytes = 32;
}  // namespace channel_data_reply

// Scene module answer, command 0x61 sub-command 0xA1, 20 bytes.
namespace scene_module_reply {
inline constexpr int kLength = 20;
inline constexpr Field recordNo{6, 1};
inline constexpr int kValuesOffset = 7;
// Must not exceed the size of SceneModuleAnswer::values, which the decoder fills by this count.
inline constexpr int kValueCount = 8;
}  // namespace scene_module_reply

// Figure name page, 526-byte packet AA F6 F7 AA.
namespace figure_name_page {
inline constexpr int kLength = 526;
inline constexpr Field marker{6, 1};  // 0x61
inline constexpr Field pageNo{12, 1};
inline constexpr int kEntriesOffset = 13;
inline constexpr int kEntryBytes = 17;
// Must not exceed the size of FigureNamePage::names, for the same reason.
inline constexpr int kNamesPerPage = 30;
inline constexpr int kNameBytes = 16;
inline constexpr int kPages = 4;
}  // namespace figure_name_page

// Numbers come from single unsigned bytes, 0 to 255, except dmxStart, which has two bytes and
// reaches 65535.
struct LampAnswer {
    int lampNo;
    bool enabled;
    int dmxStart;
    int channels;
    QString name;
    int librarySlot;
};
std::optional<LampAnswer> decodeLampAnswer(const QByteArray& frame);
QByteArray lampReadRequest(quint8 modelCode, int lampNo);

struct GroupAnswer {
    int groupNo;
    bool enabled;
    std::set<int> lamps;  // 1..56
    QString name;
};
std::optional<GroupAnswer> decodeGroupAnswer(const QByteArray& frame);
QByteArray groupReadRequest(quint8 modelCode, int groupNo);

struct LibraryNamePage {
    int pageNo;
    // Counts the names of the whole table, not of this page; the decoder works out from it how
    // many entries the page carries.
    int total;
    std::vector<QString> names;  // the names this page carries, slot 5*(page-1)+1 first
};
// Empty for a short frame and also for a page number below 1.
std::optional<LibraryNamePage> decodeLibraryNamePage(const QByteArray& frame);
QByteArray libraryTableReadRequest(quint8 modelCode);

struct ChannelDataAnswer {
    int blockNo;
    QByteArray block;  // 32 bytes
};
std::optional<ChannelDataAnswer> decodeChannelDataAnswer(const QByteArray& frame);
QByteArray channelDataRequest(quint8 modelCode, int blockNo);

struct SceneModuleAnswer {
    int recordNo;
    std::array<int, 8> values;
};
std::optional<SceneModuleAnswer> decodeSceneModuleAnswer(const QByteArray& frame);
QByteArray sceneModuleRequest(quint8 modelCode, int recordNo);

struct FigureNamePage {
    int pageNo;
    // Fixed size: entry i belongs to place i on the page, whether or not it holds a name.
    std::array<QString, 30> names;
};
// Empty for a short packet or one without the 0x61 marker.
std::optional<FigureNamePage> decodeFigureNamePage(const QByteArray& packet);
enum class FigureTable { Motion, Colour };
QByteArray figureNamesRequest(quint8 modelCode, FigureTable table, int pageNo);
