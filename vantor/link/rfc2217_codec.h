#pragma once
#include <QByteArray>

#include <array>
#include <cstdint>

// The Telnet side of a serial device server (RFC 854/855 with the COM-PORT-OPTION of RFC 2217),
// as the client: pure bytes in, bytes out, no socket. The server's stream is cut into the
// controller's data and Telnet commands, an escape split over two reads included; every option
// the server offers or asks for is answered once (binary both ways, suppress-go-ahead and the
// COM port are taken, everything else refused), so negotiation never loops.
namespace rfc2217 {

constexpr std::uint8_t kIac = 255;
constexpr std::uint8_t kDont = 254;
constexpr std::uint8_t kDo = 253;
constexpr std::uint8_t kWont = 252;
constexpr std::uint8_t kWill = 251;
constexpr std::uint8_t kSb = 250;
constexpr std::uint8_t kSe = 240;

constexpr std::uint8_t kBinary = 0;
constexpr std::uint8_t kEcho = 1;
constexpr std::uint8_t kSuppressGoAhead = 3;
constexpr std::uint8_t kComPort = 44;

// COM-PORT-OPTION commands from the client; the server answers with the same plus 100.
constexpr std::uint8_t kSetBaudRate = 1;
constexpr std::uint8_t kSetDataSize = 2;
constexpr std::uint8_t kSetParity = 3;
constexpr std::uint8_t kSetStopSize = 4;
constexpr std::uint8_t kServerOffset = 100;

constexpr std::uint8_t kParityNone = 1;
constexpr std::uint8_t kStopBitsOne = 1;

// Data bytes with every 0xFF doubled (and CR followed by NUL while the server has not agreed to
// binary input).
QByteArray escape(const QByteArray& data, bool binary = true);
// IAC SB COM-PORT-OPTION command value IAC SE, the value escaped.
QByteArray comPortCommand(std::uint8_t command, const QByteArray& value);
QByteArray setBaudRate(quint32 baudRate);
// The controller's line: `baudRate`, 8 data bits, no parity, one stop bit.
QByteArray lineSettings(quint32 baudRate);

class TelnetClient {
public:
    enum class ComPortState { Pending, Accepted, Refused };

    // What the client offers when the connection opens: WILL COM-PORT-OPTION, binary both ways,
    // suppress-go-ahead both ways.
    QByteArray opening();

    struct Fed {
        QByteArray data;   // the controller's bytes
        QByteArray reply;  // negotiation answers to write back to the server
    };
    Fed feed(const QByteArray& bytes);

    ComPortState comPort() const;
    // Whether the server agreed to send binary (otherwise CR NUL stands for CR).
    bool serverBinary() const { return him_[kBinary] == Side::Yes; }
    // Whether the server agreed to receive binary.
    bool clientBinary() const { return us_[kBinary] == Side::Yes; }
    // The rate the server last reported having set; 0 before any.
    quint32 reportedBaudRate() const { return reportedBaudRate_; }

private:
    enum class Side : std::uint8_t { No, WantYes, Yes };
    enum class Parse : std::uint8_t { Data, Iac, Verb, Sub, SubIac };

    void onVerb(std::uint8_t verb, std::uint8_t option, QByteArray& reply);
    void onSubnegotiation();
    static bool wantOurs(std::uint8_t option);
    static bool acceptTheirs(std::uint8_t option);
    static void put(QByteArray& out, std::uint8_t verb, std::uint8_t option);

    std::array<Side, 256> us_{};
    std::array<Side, 256> him_{};
    bool comPortRefused_ = false;
    Parse parse_ = Parse::Data;
    std::uint8_t verb_ = 0;
    bool afterCr_ = false;
    QByteArray sub_;
    quint32 reportedBaudRate_ = 0;
};

}  // namespace rfc2217
