#pragma once
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// The order of one slice of a sound program (command 0x62, sub 0x0C, 64 bytes): ten order
// entries of up to three groups lit in turn, the groups that run all the time, and how lights
// are switched on, off and between colours. Modes and speeds are as sent: 0 = none chosen.
namespace sound_order {

inline constexpr int kEntries = 10;
inline constexpr int kGroupsPerEntry = 3;
inline constexpr int kGroups = 30;
inline constexpr int kSpeeds = 5;
inline constexpr int kHardCut = 1;
inline constexpr int kFade = 2;
inline constexpr int kHeartbeat = 3;

struct Entry {
    bool enabled = false;
    std::array<int, kGroupsPerEntry> groups{};  // 1-30, 0 = "空"
    bool operator==(const Entry&) const = default;
};

struct Order {
    std::array<Entry, kEntries> entries{};
    bool continuousMaster = false;
    int lightingMode = 0;  // 1 "硬切", 2 "渐变", 3 "心跳"
    int lightingSpeed = 0;
    std::array<bool, kGroups> continuous{};  // group g at g - 1
    int colourMode = 0;    // 1 "硬切", 2 "渐变"
    int colourSpeed = 0;
    int blackoutMode = 0;  // 1 "硬切", 2 "渐变"
    int blackoutSpeed = 0;
    bool operator==(const Order&) const = default;
};

// "特慢", "慢", "普快", "快", "特快" for speeds 1 to 5.
QString speedName(int speed);

QByteArray readFrame(std::uint8_t model, int program, int slice);
// A speed goes out only with its mode "渐变"; otherwise 0.
QByteArray writeFrame(std::uint8_t model, int program, int slice, const Order& order);
Order parse(const QByteArray& frame);
int programOf(const QByteArray& frame);
int sliceOf(const QByteArray& frame);
bool isWriteEcho(const QByteArray& frame);

}  // namespace sound_order
