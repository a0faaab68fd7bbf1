#pragma once
#include "vantor/link/field_table.h"

// The tables the connect-time reads bring that no page writes: channel summaries, the scene
// module table and figure names.

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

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
inline constexpr int kValueCount = 8;
}  // namespace scene_module_reply

// Figure name page, 526-byte packet AA F6 F7 AA.
namespace figure_name_page {
inline constexpr int kLength = 526;
inline constexpr Field marker{6, 1};  // 0x61
inline constexpr Field pageNo{12, 1};
inline constexpr int kEntriesOffset = 13;
inline constexpr int kEntryBytes = 17;
inline constexpr int kNamesPerPage = 30;
inline constexpr int kNameBytes = 16;
inline constexpr int kPages = 4;
}  // namespace figure_name_page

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
    std::array<QString, 30> names;
};
std::optional<FigureNamePage> decodeFigureNamePage(const QByteArray& packet);
enum class FigureTable { Motion, Colour };
QByteArray figureNamesRequest(quint8 modelCode, FigureTable table, int pageNo);
