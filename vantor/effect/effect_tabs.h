#pragma once
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct SceneModuleRecord;

// The block editor's tabs: which a lamp group's channel summary allows, in their fixed order,
// and the read each tab sends.
namespace effect_tabs {

enum class TabKind { Motion, Dimming, ColourPlate, Rgb, Pattern, Speed, Other, Manual };

struct Tab {
    TabKind kind;
    int number;       // 1-based among tabs of its kind ("调光效果2": 2)
    QString name;
    std::uint8_t readSub;
    int readLength;   // 32, or 64 for "其他控制" and "手动编程"
    // The list read that follows the tab's read (0xA7 colour plates, 0xA8 patterns), or 0.
    std::uint8_t listSub;

    bool isManual() const { return kind == TabKind::Manual; }
};

// What a tab whose editor is not there yet says in its place.
inline const QString kNotBuiltYet = QStringLiteral("此功能尚未提供");

// The summary's values in order: motion, dimmer functions (0-2), colour plates (0-2), RGB sets
// (0-3), pattern wheels (0-2), speed, other control, manual programming. Counts beyond their
// range are cut to it.
std::vector<Tab> tabsFor(const std::array<std::int32_t, 8>& summary);

// The read of a tab for (mode, group, block), then its list read when it has one. The manual
// tab's read asks for one step (1 to 32).
inline constexpr int kFirstStep = 1;
std::vector<QByteArray> readRequests(const Tab& tab, std::uint8_t model, int mode, int group, int block,
                                     int step = kFirstStep);

}  // namespace effect_tabs
