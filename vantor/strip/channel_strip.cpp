/*
 * Translates between Channels and the raw frames of the modes, and supplies the strip's labels and
 * scroll geometry. fromFrame() and intoFrame() both take their offsets from layoutOf(), so reading
 * and writing stay in step. Nothing is remembered between calls; the caller owns the frame and the
 * Channels.
 */
#include "vantor/strip/channel_strip.h"

#include <algorithm>

namespace channel_strip {

namespace {

// minimumSize must cover the last value byte: 33 + 32 = 65 of 70 for sound, 22 + 32 = 54 of 64
// otherwise. The size checks in the frame functions rely on this.
struct Layout {
    int usableAt;
    int firstValueAt;
    int controlledAt;  // -1: none
    int minimumSize;
};

Layout layoutOf(Mode mode)
{
    if (mode == Mode::Sound)
        return {13, 33, 16, 70};
    return {14, 22, -1, 64};
}

// The cast keeps bytes above 127 positive where char is signed.
std::uint8_t byteAt(const QByteArray& frame, int at)
{
    return std::uint8_t(frame[at]);
}

}  // namespace

std::optional<QString> typeLabel(int code)
{
    static const std::array<const char*, 22> labels{
        "X轴", "X轴微调", "Y轴", "Y轴微调", "速度", "调光", "RGBR", "RGBG", "RGBB", "自定义颜色", "图案",
        "颜色盘", "光圈", "调焦", "缩放", "雾化", "棱镜", "灯具复位", "自定义通道", "未定义通道", "备用1", "备用2"};
    if (code == 0 || code == 255)
        return kUnknownLabel;
    // Code 1 gives the first label and 22 the last; 23 to 254 return nothing.
    if (code >= 1 && code <= int(labels.size()))
        return QString::fromUtf8(labels[size_t(code - 1)]);
    return std::nullopt;
}

std::optional<Channels> fromFrame(Mode mode, const QByteArray& frame)
{
    const Layout layout = layoutOf(mode);
    if (frame.size() < layout.minimumSize)
        return std::nullopt;
    Channels channels;
    // More channels than the strip has would leave nothing to tell them apart by.
    channels.usable = std::min<int>(byteAt(frame, layout.usableAt), kChannels);
    for (int k = 0; k < channels.usable; ++k) {
        channels.values[size_t(k)] = byteAt(frame, layout.firstValueAt + k);
        // Bits run from the high end: k = 10 reads byte 16 + 1 = 17, shifted right by 5.
        if (layout.controlledAt >= 0)
            channels.controlled[size_t(k)] = (byteAt(frame, layout.controlledAt + k / 8) >> (7 - k % 8)) & 1;
    }
    return channels;
}

void intoFrame(Mode mode, const Channels& channels, QByteArray& frame)
{
    const Layout layout = layoutOf(mode);
    if (frame.size() < layout.minimumSize)
        return;
    const int usable = std::clamp(channels.usable, 0, kChannels);
    // Cleared first because the loop below only ORs bits in.
    if (layout.controlledAt >= 0) {
        for (int i = 0; i < kChannels / 8; ++i)
            frame[layout.controlledAt + i] = 0;
    }
    for (int k = 0; k < kChannels; ++k) {
        const bool inUse = k < usable;
        frame[layout.firstValueAt + k] = char(inUse ? std::clamp(channels.values[size_t(k)], 0, kMaxValue) : 0);
        if (inUse && layout.controlledAt >= 0 && channels.controlled[size_t(k)])
            frame[layout.controlledAt + k / 8] = char(byteAt(frame, layout.controlledAt + k / 8) | (1 << (7 - k % 8)));
    }
}

int lastPosition(Mode mode)
{
    if (mode == Mode::ChannelTest)
        return 6;
    return mode == Mode::Sound ? 14 : 19;
}

// One channel test step is 81 pixels, or 2.25 columns, so its last position 6 lies at 486 pixels.
int positionPixels(Mode mode)
{
    return mode == Mode::ChannelTest ? 81 : kColumnPixels;
}

int initialUsable(Mode mode)
{
    return mode == Mode::ChannelTest ? 0 : kInitialUsable;
}

QString testChannelName(int k)
{
    return k % 2 == 1 ? QStringLiteral("图案盘自转") : QStringLiteral("图案");
}

int clampPosition(Mode mode, int position)
{
    return std::clamp(position, 0, lastPosition(mode));
}

}  // namespace channel_strip
