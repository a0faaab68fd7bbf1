/*
 * Builds the frames for the light tests and for reading, writing and filling DMX pages, and
 * decodes a page answer. It holds no state, so each result depends on the arguments alone.
 * channelsOnPage() sets how many values a page frame carries, for writing as well as for decoding,
 * which keeps both in step.
 */
#include "vantor/global/test_frames.h"

#include "vantor/link/command_frame.h"

namespace test_frames {
namespace {

constexpr std::uint8_t kSystem = 0x64;
constexpr std::uint8_t kLightTest = 0x05;
constexpr std::uint8_t kDmxPage = 0xF6;
constexpr std::uint8_t kDmxFill = 0xF7;
constexpr int kShort = 20;
constexpr int kPageLength = 64;
constexpr int kFillLength = 30;
constexpr int kPageAt = 11;
constexpr int kValuesAt = 22;

// Shared by both light tests, which differ in `what` and in the group; ambient light passes group
// 0.
QByteArray lightTest(std::uint8_t model, std::uint8_t what, int group, bool on)
{
    CommandFrame frame(kShort, kSystem, model, kLightTest);
    frame.set(5, 1);
    frame.set(6, what);
    frame.set(7, std::uint8_t(group));
    frame.set(8, on ? 1 : 0);
    return frame.finish();
}

bool isPage(int page)
{
    return page >= 1 && page <= kDmxPages;
}

}  // namespace

QByteArray ambientLight(std::uint8_t model, bool on)
{
    return lightTest(model, 1, 0, on);
}

QByteArray effectGroups(std::uint8_t model, int group, bool on)
{
    return lightTest(model, 2, group, on);
}

int channelsOnPage(int page)
{
    if (!isPage(page))
        return 0;
    // The last page takes what is left over: 512 - 25 * 20 = 12. An invalid page has 0 channels,
    // so loops over its channels do not run.
    return page == kDmxPages ? kDmxChannels - (kDmxPages - 1) * kChannelsPerPage : kChannelsPerPage;
}

int firstChannelOfPage(int page)
{
    // Channels count from 1: page 1 starts at 1, page 2 at 21 and page 26 at 501. The page is not
    // checked here.
    return kChannelsPerPage * page - (kChannelsPerPage - 1);
}

QByteArray dmxPageRead(std::uint8_t model, int page)
{
    CommandFrame frame(kPageLength, kSystem, model, kDmxPage);
    frame.set(7, 0x11);
    frame.set(kPageAt, std::uint8_t(page));
    return frame.finish();
}

QByteArray dmxPageWrite(std::uint8_t model, int page, const QList<int>& values)
{
    CommandFrame frame(kPageLength, kSystem, model, kDmxPage);
    frame.set(5, 1);
    frame.set(7, 0x11);
    frame.set(kPageAt, std::uint8_t(page));
    // A full page fills bytes 22 to 41 and the last page bytes 22 to 33, well inside the 64.
    for (int i = 0; i < channelsOnPage(page); ++i)
        frame.set(kValuesAt + i, std::uint8_t(i < values.size() ? qBound(0, values.at(i), 255) : 0));
    return frame.finish();
}

QByteArray dmxPageFill(std::uint8_t model, int page, bool allPages, Fill fill)
{
    CommandFrame frame(kFillLength, kSystem, model, kDmxFill);
    // Byte 5 is 6 for all pages and 5 for one; the page number is sent either way.
    frame.set(5, allPages ? 6 : 5);
    frame.set(6, fill == Fill::Full ? 255 : 0);
    frame.set(10, std::uint8_t(page));
    return frame.finish();
}

std::optional<DmxPageValues> dmxPageAnswer(const QByteArray& frame)
{
    // The length comes first in the test, because the other conditions and the loop below index
    // into the frame.
    if (frame.size() < kPageLength || quint8(frame[2]) != kSystem || quint8(frame[4]) != kDmxPage)
        return std::nullopt;
    const int page = quint8(frame[kPageAt]);
    if (!isPage(page))
        return std::nullopt;
    DmxPageValues out{page, {}};
    for (int i = 0; i < channelsOnPage(page); ++i)
        out.values << quint8(frame[kValuesAt + i]);
    return out;
}

}  // namespace test_frames
