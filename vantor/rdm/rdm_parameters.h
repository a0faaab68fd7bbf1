#pragma once
#include "vantor/model/data_model.h"
#include "vantor/rdm/rdm_uid.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

// The RDM parameters the controller relays to one fixture, in its own numbering, as one table:
// what may be read or written, how many data bytes a write carries, and what an answer leaves in
// the device record. Every request is built and every answer read through it.
enum class RdmParameter : std::uint8_t {
    Uid = 0x00,
    DeviceInformation = 0x01,
    StartAddress = 0x03,
    ModelText = 0x05,
    DeviceStatus = 0x06,
    Orientation = 0x08,
    FactoryReset = 0x0A,
    MotorMode = 0x0B,
    ChannelMode = 0x0C,
};

enum class RdmAccess : std::uint8_t { Read = 0x20, Write = 0x30 };

namespace rdm {

// Bytes 0-12 of a request or an answer; data from byte 13.
constexpr int kUidOffset = 6;
constexpr int kDataLengthOffset = 12;
constexpr int kDataOffset = 13;
// The dispatcher hands an answer over in a record of this size.
constexpr int kAnswerRecord = 50;
constexpr int kCountRecord = 60;
constexpr int kMostModelBytes = 32;
constexpr int kModelPrefixChars = 6;
constexpr int kMostChannelModes = 100;
constexpr int kMostDevices = 100;

struct Answer {
    RdmParameter code;
    bool toWrite;  // 0x31: the answer to a write
    RdmUid uid;
    // The data bytes, bounded by the length byte, the record, the frame and, for the model
    // text, 32.
    QByteArray data;
};
struct ParameterEntry {
    RdmParameter code;
    bool readable;
    bool writable;
    int writeBytes;  // data bytes a write carries
    // Puts what an answer tells into the device record; null when the record keeps nothing of it.
    void (*intoRecord)(const Answer& answer, RdmDeviceRecord& record);
};

// Null for a code the table does not hold.
const ParameterEntry* parameter(RdmParameter code);
const ParameterEntry* parameter(std::uint8_t code);

// A read (no data) or a write of `value` (the entry's byte count, high byte first) to one
// fixture. Empty when the table does not allow it.
QByteArray request(std::uint8_t model, RdmParameter code, RdmAccess access, const RdmUid& uid, int value = 0);
// The UID step asks by index: all six target bytes are index - 1.
QByteArray uidRequest(std::uint8_t model, int index);
QByteArray countQuery(std::uint8_t model);
// Enters (F1) or leaves (F0) the controller's RDM state.
QByteArray modeSwitch(std::uint8_t model, bool enter);

// An answer of the table's codes (0x21 or 0x31), or nothing.
std::optional<Answer> readAnswer(const QByteArray& frame);
// The fixture count of a count answer (byte 5 0x41, or 0x21 as some controllers answer).
std::optional<int> readCount(const QByteArray& frame);

// Applies an answer to a device record through the table.
void applyToRecord(const Answer& answer, RdmDeviceRecord& record);

// The model text without the six-character prefix the fixtures put before it.
QString modelText(const QByteArray& data);
// The index an answer to the UID step is for (byte 13 + 1).
std::optional<int> uidAnswerIndex(const Answer& answer);

struct DeviceInformation {
    int protocolMajor = 0;
    int protocolMinor = 0;
    int deviceModelId = 0;
    int productCategory = 0;
    std::array<int, 4> softwareVersion{};
    int footprint = 0;
    int personality = 0;
    int personalityCount = 0;
    int startAddress = 0;
    int subDeviceCount = 0;
    int sensorCount = 0;
};
constexpr int kDeviceInformationBytes = 19;
// Nothing when fewer than 19 bytes arrived.
std::optional<DeviceInformation> deviceInformation(const QByteArray& data);

// Pan and tilt direction and range in one byte.
struct MotorMode {
    bool panReversed = false;
    bool tiltReversed = false;
    int panRange = 0;   // 0 "540°", 1 "360°", 2 "180°"
    int tiltRange = 0;  // 0 "270°", 1 "180°", 2 "90°"
    bool operator==(const MotorMode&) const = default;
};
std::uint8_t motorByte(const MotorMode& mode);
// Nothing when a range field holds 3 or a bit above bit 5 is set.
std::optional<MotorMode> motorMode(std::uint8_t byte);

}  // namespace rdm
