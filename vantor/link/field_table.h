#pragma once
#include <QByteArray>

#include <cstdint>

// One field of a fixed byte layout. Each record layout is written down once as a set of these
// and every encoder and decoder of that layout goes through them.
enum class ByteOrder { Big, Little };

struct Field {
    int offset;
    int width;  // 1 to 4 bytes
    ByteOrder order = ByteOrder::Big;

    constexpr int end() const { return offset + width; }
};

// Reads an unsigned value; bytes past the end of `bytes` read as 0.
inline std::uint32_t readField(const QByteArray& bytes, Field field)
{
    std::uint32_t value = 0;
    for (int i = 0; i < field.width; ++i) {
        const int at = field.order == ByteOrder::Big ? field.offset + i : field.offset + field.width - 1 - i;
        const std::uint8_t byte = at >= 0 && at < bytes.size() ? std::uint8_t(bytes[at]) : 0;
        value = (value << 8) | byte;
    }
    return value;
}

// Writes the low `width` bytes of `value`; the array must already be long enough.
inline void writeField(QByteArray& bytes, Field field, std::uint32_t value)
{
    for (int i = field.width - 1; i >= 0; --i) {
        const int at = field.order == ByteOrder::Big ? field.offset + i : field.offset + field.width - 1 - i;
        if (at >= 0 && at < bytes.size())
            bytes[at] = char(value & 0xFF);
        value >>= 8;
    }
}
