/*
 * Turns a lamp group's channel summary into the tabs of the block editor, and a tab into the
 * frames that read it. tabsFor() stores the sub-command, length and optional list read in each
 * Tab, so readRequests() needs no knowledge of the kinds beyond the manual tab's step.
 */
#include "vantor/effect/effect_tabs.h"

#include "common/controller_protocol.h"
#include "vantor/link/command_frame.h"

#include <algorithm>

namespace effect_tabs {

namespace {

constexpr std::uint8_t kEffectCommand = 0x61;
constexpr int kListLength = 20;
constexpr int kManualStepByte = 12;

// Positions in the summary array; the order must match the order of its values.
enum Summary { Motion, Dimmers, Plates, RgbSets, Patterns, Speed, Other, Manual };

// Cuts bad counts to the range: with `most` 2, a 5 becomes 2 and a -1 becomes 0.
int count(const std::array<std::int32_t, 8>& summary, Summary field, int most)
{
    return std::clamp(int(summary[size_t(field)]), 0, most);
}

}  // namespace

std::vector<Tab> tabsFor(const std::array<std::int32_t, 8>& summary)
{
    std::vector<Tab> tabs;
    if (count(summary, Motion, 1))
        tabs.push_back({TabKind::Motion, 1, QStringLiteral("动作效果"), 0x01, 32, 0});
    for (int i = 1; i <= count(summary, Dimmers, 2); ++i)
        tabs.push_back({TabKind::Dimming, i, QStringLiteral("调光效果%1").arg(i), std::uint8_t(0x50 + i), 32, 0});
    // The sub-command is the base plus the instance number: plates 1 and 2 read with 0x21 and
    // 0x22. Both share the list read 0xA7, which tells them apart by the number in its frame.
    for (int i = 1; i <= count(summary, Plates, 2); ++i)
        tabs.push_back({TabKind::ColourPlate, i, QStringLiteral("颜色盘%1").arg(i), std::uint8_t(0x20 + i), 32, 0xA7});
    for (int i = 1; i <= count(summary, RgbSets, 3); ++i)
        tabs.push_back({TabKind::Rgb, i, QStringLiteral("RGB色彩%1").arg(i), std::uint8_t(0x30 + i), 32, 0});
    for (int i = 1; i <= count(summary, Patterns, 2); ++i)
        tabs.push_back({TabKind::Pattern, i, QStringLiteral("图案%1").arg(i), std::uint8_t(0x40 + i), 32, 0xA8});
    if (count(summary, Speed, 1))
        tabs.push_back({TabKind::Speed, 1, QStringLiteral("速度"), 0x03, 32, 0});
    if (count(summary, Other, 1))
        tabs.push_back({TabKind::Other, 1, QStringLiteral("其他控制"), 0x0A, 64, 0});
    if (count(summary, Manual, 1))
        tabs.push_back({TabKind::Manual, 1, QStringLiteral("手动编程"), 0x0B, 64, 0});
    return tabs;
}

std::vector<QByteArray> readRequests(const Tab& tab, std::uint8_t model, int mode, int group, int block, int step)
{
    std::vector<QByteArray> frames;
    CommandFrame read(tab.readLength, kEffectCommand, model, tab.readSub);
    read.set(7, std::uint8_t(mode));
    read.set(8, std::uint8_t(group));
    read.set(9, std::uint8_t(block));
    // `step` is ignored for the other kinds.
    if (tab.isManual())
        read.set(kManualStepByte, std::uint8_t(step));
    frames.push_back(read.finish());
    // The list frame has its own layout: mode, group and block sit one byte earlier than in the
    // read (6 to 8, not 7 to 9), and byte 9 takes the tab number.
    if (tab.listSub) {
        CommandFrame list(kListLength, kEffectCommand, model, tab.listSub);
        list.set(6, std::uint8_t(mode));
        list.set(7, std::uint8_t(group));
        list.set(8, std::uint8_t(block));
        list.set(9, std::uint8_t(tab.number));
        frames.push_back(list.finish());
    }
    return frames;
}

}  // namespace effect_tabs
