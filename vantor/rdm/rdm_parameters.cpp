/*
 * Builds the command frames that ask for or change fixture parameters, and decodes the frames that
 * come back. kTable is the centre: request uses it to refuse accesses a parameter does not offer
 * and to size the written value, readAnswer to reject unknown codes, and applyToRecord to find the
 * function that stores an answer. An incoming frame goes through readAnswer first; the resulting
 * Answer then feeds applyToRecord, uidAnswerIndex or the decoders for its data.
 */
#include "vantor/rdm/rdm_parameters.h"

#include "common/gbk_text.h"
#include "vantor/link/command_frame.h"

#include <algorithm>

namespace rdm {
namespace {

constexpr std::uint8_t kRequestCommand = 0xCC;
constexpr std::uint8_t kDeviceDataCommand = 0xCD;
constexpr std::uint8_t kDeviceDataSub = 0xFE;
constexpr std::uint8_t kCountQueryKind = 0x40;
constexpr std::uint8_t kReadAnswer = 0x21;
constexpr std::uint8_t kWriteAnswer = 0x31;
constexpr std::uint8_t kCountAnswer = 0x41;

// An index past the end reads as 0. The cast keeps bytes from 0x80 up positive where char is
// signed: 0xFF gives 255, not -1.
int byteAt(const QByteArray& bytes, int index)
{
    return index < bytes.size() ? std::uint8_t(bytes.at(index)) : 0;
}

// High byte first: 0x01 0x2C gives 300.
int word(const QByteArray& bytes, int index)
{
    return byteAt(bytes, index) << 8 | byteAt(bytes, index + 1);
}

void uidIntoRecord(const Answer& answer, RdmDeviceRecord& record)
{
    record.uid = answer.uid;
}

void modelIntoRecord(const Answer& answer, RdmDeviceRecord& record)
{
    record.model = modelText(answer.data);
}

// An answer too short to decode leaves the record's earlier values in place.
void informationIntoRecord(const Answer& answer, RdmDeviceRecord& record)
{
    if (const std::optional<DeviceInformation> info = deviceInformation(answer.data)) {
        record.footprint = info->footprint;
        record.startAddress = info->startAddress;
    }
}

// Each row gives the code, whether it can be read, whether it can be written, the bytes of a
// written value, and the function that stores a read answer, or null. StartAddress cannot be read
// by itself; its value reaches the record through DeviceInformation.
constexpr ParameterEntry kTable[] = {
    {RdmParameter::Uid, true, false, 0, &uidIntoRecord},
    {RdmParameter::DeviceInformation, true, false, 0, &informationIntoRecord},
    {RdmParameter::StartAddress, false, true, 2, nullptr},
    {RdmParameter::ModelText, true, false, 0, &modelIntoRecord},
    {RdmParameter::DeviceStatus, false, true, 1, nullptr},
    {RdmParameter::Orientation, true, true, 1, nullptr},
    {RdmParameter::FactoryReset, false, true, 1, nullptr},
    {RdmParameter::MotorMode, true, true, 1, nullptr},
    {RdmParameter::ChannelMode, true, true, 1, nullptr},
};

// The extra byte in the size is the closing checksum, which readAnswer leaves out of the data. The
// length field is one byte, so data must stay within 255 bytes.
QByteArray frame(std::uint8_t model, std::uint8_t code, std::uint8_t kind, const RdmUid& target, const QByteArray& data)
{
    CommandFrame f(kDataOffset + int(data.size()) + 1, kRequestCommand, model, code);
    f.set(5, kind);
    for (int i = 0; i < 6; ++i)
        f.set(kUidOffset + i, target[std::size_t(i)]);
    f.set(kDataLengthOffset, std::uint8_t(data.size()));
    f.setBytes(kDataOffset, data);
    return f.finish();
}

}  // namespace

const ParameterEntry* parameter(RdmParameter code)
{
    for (const ParameterEntry& entry : kTable)
        if (entry.code == code)
            return &entry;
    return nullptr;
}

const ParameterEntry* parameter(std::uint8_t code)
{
    return parameter(RdmParameter(code));
}

// Returns an empty array when the code is not in the table or does not offer this access, so
// callers can tell that there is nothing to send.
QByteArray request(std::uint8_t model, RdmParameter code, RdmAccess access, const RdmUid& uid, int value)
{
    const ParameterEntry* entry = parameter(code);
    if (!entry || (access == RdmAccess::Read ? !entry->readable : !entry->writable))
        return {};
    QByteArray data;
    if (access == RdmAccess::Write) {
        // High byte first, cut to the table's width: 300 in two bytes becomes 0x01 0x2C, while a
        // one-byte parameter keeps just the low eight bits.
        for (int shift = 8 * (entry->writeBytes - 1); shift >= 0; shift -= 8)
            data.append(char((value >> shift) & 0xFF));
    }
    return frame(model, std::uint8_t(code), std::uint8_t(access), uid, data);
}

// Here the target carries a position in place of a UID, as the UID is what is being asked for.
// Index counts from 1 and is sent less one in all six bytes: index 5 sends six bytes of 4.
// uidAnswerIndex adds the one back.
QByteArray uidRequest(std::uint8_t model, int index)
{
    RdmUid target;
    target.fill(std::uint8_t(index - 1));
    return frame(model, std::uint8_t(RdmParameter::Uid), std::uint8_t(RdmAccess::Read), target, {});
}

// The state goes into byte 6, not byte 5 where the parameter requests put their kind.
QByteArray modeSwitch(std::uint8_t model, bool enter)
{
    CommandFrame f(20, 0x60, model, 0x11);
    f.set(6, enter ? 0xF1 : 0xF0);
    return f.finish();
}

QByteArray countQuery(std::uint8_t model)
{
    CommandFrame f(16, kDeviceDataCommand, model, kDeviceDataSub);
    f.set(5, kCountQueryKind);
    return f.finish();
}

std::optional<Answer> readAnswer(const QByteArray& frame)
{
    // The size is tested first because at() must not be given an index past the end.
    if (frame.size() <= kDataOffset || std::uint8_t(frame.at(2)) != kRequestCommand)
        return std::nullopt;
    const std::uint8_t kind = std::uint8_t(frame.at(5));
    if ((kind != kReadAnswer && kind != kWriteAnswer) || !parameter(std::uint8_t(frame.at(4))))
        return std::nullopt;
    Answer answer{RdmParameter(std::uint8_t(frame.at(4))), kind == kWriteAnswer, {}, {}};
    for (int i = 0; i < 6; ++i)
        answer.uid[std::size_t(i)] = std::uint8_t(frame.at(kUidOffset + i));
    // Within the record the dispatcher hands over, and never the frame's last (checksum) byte.
    const int carried = std::min(int(frame.size()) - 1, kAnswerRecord) - kDataOffset;
    // The length the frame claims is cut to what really arrived, and a negative remainder to 0,
    // since mid() would take a negative length as everything to the end. A frame with one byte at
    // kDataOffset yields empty data, as that byte is the checksum.
    int length = std::min(byteAt(frame, kDataLengthOffset), std::max(0, carried));
    if (answer.code == RdmParameter::ModelText)
        length = std::min(length, kMostModelBytes);
    answer.data = frame.mid(kDataOffset, length);
    return answer;
}

// A count of 0 is a valid result and differs from nullopt, which means the frame is no count
// answer.
std::optional<int> readCount(const QByteArray& frame)
{
    if (frame.size() <= kDataOffset || std::uint8_t(frame.at(2)) != kDeviceDataCommand
        || std::uint8_t(frame.at(4)) != kDeviceDataSub)
        return std::nullopt;
    const std::uint8_t kind = std::uint8_t(frame.at(5));
    if (kind != kCountAnswer && kind != kReadAnswer)
        return std::nullopt;
    return std::uint8_t(frame.at(kDataOffset));
}

// Answers to writes are skipped, so the record changes through read answers alone.
void applyToRecord(const Answer& answer, RdmDeviceRecord& record)
{
    const ParameterEntry* entry = parameter(answer.code);
    if (entry && entry->intoRecord && !answer.toWrite)
        entry->intoRecord(answer, record);
}

// The text ends at the first zero byte, if there is one. The prefix is removed after decoding
// because it is counted in characters, and a GBK character can take two bytes. Text no longer than
// the prefix gives an empty string.
QString modelText(const QByteArray& data)
{
    return gbk::decode(data.left(data.indexOf('\0') < 0 ? data.size() : data.indexOf('\0'))).mid(kModelPrefixChars);
}

std::optional<int> uidAnswerIndex(const Answer& answer)
{
    if (answer.code != RdmParameter::Uid || answer.data.isEmpty())
        return std::nullopt;
    return std::uint8_t(answer.data.at(0)) + 1;
}

// Offsets follow the answer's fixed layout, with words high byte first. The length test keeps
// byteAt from filling a short answer with zeros that would look like real values.
std::optional<DeviceInformation> deviceInformation(const QByteArray& data)
{
    if (data.size() < kDeviceInformationBytes)
        return std::nullopt;
    DeviceInformation info;
    info.protocolMajor = byteAt(data, 0);
    info.protocolMinor = byteAt(data, 1);
    info.deviceModelId = word(data, 2);
    info.productCategory = word(data, 4);
    for (int i = 0; i < 4; ++i)
        info.softwareVersion[std::size_t(i)] = byteAt(data, 6 + i);
    info.footprint = word(data, 10);
    info.personality = byteAt(data, 12);
    info.personalityCount = byteAt(data, 13);
    info.startAddress = word(data, 14);
    info.subDeviceCount = word(data, 16);
    info.sensorCount = byteAt(data, 18);
    return info;
}

// Bits 0 and 1 hold the reversals, bits 2-3 the pan range and bits 4-5 the tilt range. Pan
// reversed with pan range 2 and tilt range 1 gives 1 + 8 + 16 = 25.
std::uint8_t motorByte(const MotorMode& mode)
{
    return std::uint8_t((mode.panReversed ? 1 : 0) | (mode.tiltReversed ? 2 : 0) | (mode.panRange & 3) << 2
                        | (mode.tiltRange & 3) << 4);
}

// Undoes motorByte: 25 gives pan reversed, pan range 2, tilt range 1. A range of 3 or a set bit 6
// or 7 is refused, so callers must handle nullopt.
std::optional<MotorMode> motorMode(std::uint8_t byte)
{
    const int pan = byte >> 2 & 3;
    const int tilt = byte >> 4 & 3;
    if (pan == 3 || tilt == 3 || (byte & 0xC0))
        return std::nullopt;
    return MotorMode{bool(byte & 1), bool(byte & 2), pan, tilt};
}

}  // namespace rdm
