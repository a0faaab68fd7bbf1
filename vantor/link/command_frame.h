#pragma once
#include <QByteArray>

#include <cstdint>

// A PC-to-controller command frame: FA, length, command, model code, sub-command, payload,
// checksum. Bytes a layout does not mention stay 0.
class CommandFrame {
public:
    CommandFrame(int length, std::uint8_t command, std::uint8_t modelCode, std::uint8_t subCommand = 0);

    int length() const { return static_cast<int>(bytes_.size()); }
    // Absolute frame index, 5 .. length-2 for payload. Out-of-range indexes are a programming
    // error and abort in debug builds; release builds ignore them.
    void set(int index, std::uint8_t value);
    void setBytes(int index, const QByteArray& bytes);
    std::uint8_t at(int index) const;
    // The finished frame with its checksum in the last byte.
    QByteArray finish() const;

private:
    QByteArray bytes_;
};
