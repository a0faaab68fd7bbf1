/*
 * Pads an effect file to the full layout and accesses its 16-bit fields low byte first.
 */
#include "sim/effect/effect_program_image.h"

#include "sim/core/wire.h"

namespace roomsim::effect_image {

QByteArray normalised(const QByteArray& file)
{
    QByteArray image = file;
    // A longer file keeps its extra bytes; only a shorter one grows.
    if (image.size() < kSize)
        image.append(QByteArray(kSize - image.size(), '\0'));
    return image;
}

int le16(const QByteArray& image, int at)
{
    return wire::at(image, at) | (wire::at(image, at + 1) << 8);
}

void putLe16(QByteArray& image, int at, int value)
{
    wire::put(image, at, std::uint8_t(value & 0xFF));
    wire::put(image, at + 1, std::uint8_t((value >> 8) & 0xFF));
}

}  // namespace roomsim::effect_image
