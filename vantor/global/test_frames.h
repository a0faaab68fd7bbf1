#pragma once
#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>

// The commissioning tests: ambient light and effect-light groups on and off, and the 512 DMX
// channels driven directly, twenty to a page.
namespace test_frames {

inline constexpr int kGroups = 30;
inline constexpr int kDmxPages = 26;
inline constexpr int kChannelsPerPage = 20;
inline constexpr int kDmxChannels = 512;

QByteArray ambientLight(std::uint8_t model, bool on);
// `group` 1 to 30, or 0 for all groups.
QByteArray effectGroups(std::uint8_t model, int group, bool on);

// Channels page `page` holds: 20, and 12 on the last page.
int channelsOnPage(int page);
int firstChannelOfPage(int page);

QByteArray dmxPageRead(std::uint8_t model, int page);
// Carries as many values as the page holds; missing ones are 0.
QByteArray dmxPageWrite(std::uint8_t model, int page, const QList<int>& values);
enum class Fill { Clear, Full };
QByteArray dmxPageFill(std::uint8_t model, int page, bool allPages, Fill fill);

struct DmxPageValues {
    int page = 0;
    QList<int> values;
};
// The answer to a page read: its page and its channels' values.
std::optional<DmxPageValues> dmxPageAnswer(const QByteArray& frame);

}  // namespace test_frames
