/*
 * Checks the Telnet COM port client, the encoders for outgoing bytes and the parser for network
 * addresses against literal bytes and text. The stream table feeds a TelnetClient one read at a
 * time, gathers the data and replies it returns, and compares them and the final COM port state
 * with the expected ones. Several rows cut the input inside an escape or a command, so the client
 * has to carry its parsing state from one feed to the next.
 */
#include "link_test_bytes.h"

#include "vantor/link/network_address.h"
#include "vantor/link/rfc2217_codec.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using rfc2217::TelnetClient;
using ComPort = TelnetClient::ComPortState;

// A file data packet whose payload carries 0xFF bytes, one right after the head.
QByteArray packetWithIac()
{
    // The filler 0x5A is neither 0xFF nor CR, so the four 0xFF bytes set below are the only ones
    // that escaping changes. They cover a lone byte, an adjacent pair and the very last byte.
    QByteArray p(527, char(0x5A));
    p.replace(0, 4, hexBytes("AA F2 F1 AA"));
    p[4] = char(0xFF);
    p[300] = char(0xFF);
    p[301] = char(0xFF);
    p[526] = char(0xFF);
    return p;
}

// What the server sends, read by read, and what the client makes of it.
struct StreamCase {
    const char* name;
    // When false, the client has offered nothing before the first read, so a request from the
    // server has to be answered.
    bool sendOpening;
    std::vector<QByteArray> reads;
    QByteArray data;
    // Only what feed returns is compared; the bytes of the opening itself are not part of it.
    QByteArray reply;
    ComPort comPort;
};

// These constants are initialised in the order written, and the table below uses both, so they
// have to stay above it.
const QByteArray kPacket = packetWithIac();
const QByteArray kWire = rfc2217::escape(kPacket);
// Offset of the doubled 0xFF at payload byte 4 on the wire: split between its two halves.
const qsizetype kSplitInsideEscape = 5;

// FB, FD, FC and FE after FF are WILL, DO, WONT and DONT. An unknown DO 18 gets WONT 18 and an
// unknown WILL 05 gets DONT 05, while agreement to something already offered gets no answer, which
// keeps both sides from answering each other endlessly. The COM port state stays Pending until the
// server answers option 2C. In the split rate report the value is 00 00 FF 00, its FF doubled
// across the two reads, and only the surrounding 10 and 11 come out as data.
const std::vector<StreamCase> kStreams = {
    // What a ser2net 4 sends on connection: everything we asked for is agreed, echo is refused
    // once and nothing else is answered.
    {"server opening", true, {hexBytes("FF FB 03 FF FD 03 FF FB 01 FF FE 01 FF FD 00 FF FB 00 FF FD 2C")},
     {}, hexBytes("FF FE 01"), ComPort::Accepted},
    {"packet with IAC bytes in one read", true, {hexBytes("FF FD 2C") + kWire}, kPacket, {}, ComPort::Accepted},
    {"escape split across reads", true,
     {hexBytes("FF FD 2C") + kWire.left(kSplitInsideEscape), kWire.mid(kSplitInsideEscape)}, kPacket, {},
     ComPort::Accepted},
    {"packet byte by byte", true,
     [] {
         std::vector<QByteArray> r{hexBytes("FF FD 2C")};
         // One byte per read puts a boundary inside each doubled 0xFF and at each other position
         // of the packet.
         for (const char c : kWire)
             r.emplace_back(1, c);
         return r;
     }(),
     kPacket, {}, ComPort::Accepted},
    {"command split from its option", true, {hexBytes("41 FF FB"), hexBytes("05 42")}, hexBytes("41 42"),
     hexBytes("FF FE 05"), ComPort::Pending},
    {"refused COM port option", true, {hexBytes("FF FE 2C")}, {}, {}, ComPort::Refused},
    {"unknown options refused", true, {hexBytes("FF FD 18 FF FB 05 FF FD 1F")}, {},
     hexBytes("FF FC 18 FF FE 05 FF FC 1F"), ComPort::Pending},
    {"option asked without our offer", false, {hexBytes("FF FD 2C")}, {}, hexBytes("FF FB 2C"), ComPort::Accepted},
    {"agreed option repeated: no answer", true, {hexBytes("FF FD 00 FF FD 00 FF FB 00 FF FB 00")}, {}, {},
     ComPort::Pending},
    {"agreed option withdrawn", true, {hexBytes("FF FB 03 FF FC 03")}, {}, hexBytes("FF FE 03"), ComPort::Pending},
    {"rate report split inside its escaped value", true,
     {hexBytes("FF FD 2C 10 FF FA 2C 65 00 00 FF"), hexBytes("FF 00 FF F0 11")}, hexBytes("10 11"), {},
     ComPort::Accepted},
    {"NOP and go-ahead carry no data", true, {hexBytes("01 FF F1 02 FF F9 03")}, hexBytes("01 02 03"), {},
     ComPort::Pending},
    {"CR NUL is CR before binary is agreed", false, {hexBytes("0D 00 0D 0A")}, hexBytes("0D 0D 0A"), {},
     ComPort::Pending},
    {"CR NUL stays once binary is agreed", true, {hexBytes("FF FB 00 0D 00")}, hexBytes("0D 00"), {},
     ComPort::Pending},
};

class TelnetStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(TelnetStream, SeparatesDataFromNegotiation)
{
    const StreamCase& c = GetParam();
    TelnetClient client;
    if (c.sendOpening)
        client.opening();
    QByteArray data;
    QByteArray reply;
    // One client handles all reads of a case, and the output is joined, so it does not matter
    // which read yields a byte.
    for (const QByteArray& read : c.reads) {
        const auto fed = client.feed(read);
        data += fed.data;
        reply += fed.reply;
    }
    EXPECT_EQ(data.toHex(' '), c.data.toHex(' '));
    EXPECT_EQ(reply.toHex(' '), c.reply.toHex(' '));
    EXPECT_EQ(client.comPort(), c.comPort);
}

INSTANTIATE_TEST_SUITE_P(Rfc2217, TelnetStream, ::testing::ValuesIn(kStreams),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so spaces
                             // and punctuation are replaced; case names must still differ
                             // afterwards. The cast is needed because isalnum is undefined for
                             // negative char values.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });

TEST(Rfc2217, OpeningOffersComPortAndBinaryBothWays)
{
    TelnetClient client;
    EXPECT_EQ(client.opening().toHex(' '), hexBytes("FF FB 2C FF FB 00 FF FB 03 FF FD 00 FF FD 03").toHex(' '));
    EXPECT_TRUE(client.opening().isEmpty()) << "offers are made once";
}

TEST(Rfc2217, RateReportIsRead)
{
    TelnetClient client;
    client.opening();
    // The value 00 00 E1 00 is big-endian, 0xE100 = 57600.
    client.feed(hexBytes("FF FD 2C FF FA 2C 65 00 00 E1 00 FF F0"));
    EXPECT_EQ(client.reportedBaudRate(), 57600u);
}

TEST(Rfc2217, OutgoingBytes)
{
    struct Case {
        const char* name;
        QByteArray got;
        QByteArray wire;
    };
    // The rate 0xFF00 is 00 00 FF 00, and its FF must be doubled even inside a subnegotiation, or
    // the receiver would read it as the start of a command. CR gets a NUL after it only when
    // binary is off.
    const Case cases[] = {
        {"line at 57600 8N1", rfc2217::lineSettings(57600),
         hexBytes("FF FA 2C 01 00 00 E1 00 FF F0  FF FA 2C 02 08 FF F0  FF FA 2C 03 01 FF F0  FF FA 2C 04 01 FF F0")},
        {"rate with an IAC byte in its value", rfc2217::setBaudRate(0xFF00), hexBytes("FF FA 2C 01 00 00 FF FF 00 FF F0")},
        {"data IAC doubled", rfc2217::escape(hexBytes("FA FF 0D 00 FF")), hexBytes("FA FF FF 0D 00 FF FF")},
        {"CR padded without binary", rfc2217::escape(hexBytes("0D 41"), false), hexBytes("0D 00 41")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got.toHex(' '), c.wire.toHex(' ')) << c.name;
}

TEST(Rfc2217, PacketSurvivesTheRoundTrip)
{
    TelnetClient client;
    client.opening();
    // The server's WILL for binary completes the agreement, after which a NUL following CR would
    // be kept as data.
    client.feed(hexBytes("FF FB 00"));
    // One extra byte for each of the four 0xFF bytes: 527 becomes 531.
    EXPECT_EQ(kWire.size(), kPacket.size() + 4);
    EXPECT_EQ(client.feed(kWire).data, kPacket);
}

TEST(NetworkAddress, Parse)
{
    using network_address::Address;
    struct Case {
        const char* text;
        std::optional<Address> address;
    };
    // Ports run from 1 to 65535, so 0 and 65536 are both refused, as is text without a port. Outer
    // spaces are dropped, a label before parentheses is ignored, and brackets around an IPv6 host
    // are removed.
    const Case cases[] = {
        {"127.0.0.1:4001", Address{"127.0.0.1", 4001}},
        {" gateway-3.local:2217 ", Address{"gateway-3.local", 2217}},
        {"包厢 8 (10.0.0.8:4001)", Address{"10.0.0.8", 4001}},
        {"[fe80::1]:23", Address{"fe80::1", 23}},
        {"/dev/ttyUSB0", std::nullopt},
        {"ttyS0", std::nullopt},
        {"host:0", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(network_address::parse(QString::fromUtf8(c.text)), c.address) << c.text;
    // The brackets return when formatting, since the host's own colons would otherwise blur where
    // the port begins.
    EXPECT_EQ(network_address::format({"fe80::1", 23}), QStringLiteral("[fe80::1]:23"));
    // A labelled entry must parse back to its address. The parentheses around the expected value
    // keep the comma in its braces from splitting the macro's arguments.
    EXPECT_EQ(network_address::parse(network_address::entry(QStringLiteral("A"), QStringLiteral("h:5"))),
              (Address{"h", 5}));
}

}  // namespace
