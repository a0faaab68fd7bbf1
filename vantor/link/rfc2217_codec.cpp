/*
 * Wraps outgoing bytes for a Telnet server and takes the server's stream apart one byte at a time.
 * opening() marks its offers as WantYes, so the answers that later reach onVerb() through feed()
 * settle an option without another reply. us_ holds the state of options on our side and him_ on
 * the server's side. The parse state lives in members, so one client must see the whole stream of
 * one connection, in order. The caller has to write Fed::reply back to the server.
 */
#include "vantor/link/rfc2217_codec.h"

namespace rfc2217 {

// With binary false, the bytes 41 0D FF become 41 0D 00 FF FF; with binary true the CR stays alone
// and only the FF is doubled.
QByteArray escape(const QByteArray& data, bool binary)
{
    QByteArray out;
    out.reserve(data.size() + 8);
    for (const char c : data) {
        out.append(c);
        if (std::uint8_t(c) == kIac)
            out.append(char(kIac));
        else if (!binary && c == '\r')
            out.append('\0');
    }
    return out;
}

QByteArray comPortCommand(std::uint8_t command, const QByteArray& value)
{
    QByteArray out;
    out.append(char(kIac)).append(char(kSb)).append(char(kComPort)).append(char(command));
    // The value needs escaping because a single 0xFF inside it, possible in a baud rate, would be
    // read as the start of the closing IAC SE.
    out.append(escape(value));
    out.append(char(kIac)).append(char(kSe));
    return out;
}

QByteArray setBaudRate(quint32 baudRate)
{
    // The rate goes out with its highest byte first: 57600 is 0xE100 and becomes 00 00 E1 00.
    QByteArray value(4, '\0');
    for (int i = 0; i < 4; ++i)
        value[i] = char(baudRate >> (24 - 8 * i));
    return comPortCommand(kSetBaudRate, value);
}

QByteArray lineSettings(quint32 baudRate)
{
    return setBaudRate(baudRate) + comPortCommand(kSetDataSize, QByteArray(1, char(8)))
           + comPortCommand(kSetParity, QByteArray(1, char(kParityNone)))
           + comPortCommand(kSetStopSize, QByteArray(1, char(kStopBitsOne)));
}

bool TelnetClient::wantOurs(std::uint8_t option)
{
    return option == kComPort || option == kBinary || option == kSuppressGoAhead;
}

bool TelnetClient::acceptTheirs(std::uint8_t option)
{
    // The server's COM port side only sends notifications; echo would send our frames back.
    return option == kComPort || option == kBinary || option == kSuppressGoAhead;
}

void TelnetClient::put(QByteArray& out, std::uint8_t verb, std::uint8_t option)
{
    out.append(char(kIac)).append(char(verb)).append(char(option));
}

QByteArray TelnetClient::opening()
{
    QByteArray out;
    for (const std::uint8_t option : {kComPort, kBinary, kSuppressGoAhead}) {
        // Only options still at No are offered, so a second call does not repeat an offer that is
        // pending or agreed. On a fresh client the result is five commands of three bytes, 15
        // bytes in all.
        if (us_[option] == Side::No) {
            us_[option] = Side::WantYes;
            put(out, kWill, option);
        }
    }
    for (const std::uint8_t option : {kBinary, kSuppressGoAhead}) {
        if (him_[option] == Side::No) {
            him_[option] = Side::WantYes;
            put(out, kDo, option);
        }
    }
    return out;
}

TelnetClient::ComPortState TelnetClient::comPort() const
{
    // The agreed state is tested first because comPortRefused_ is never cleared: a server that
    // refuses and later sends DO counts as Accepted.
    if (us_[kComPort] == Side::Yes)
        return ComPortState::Accepted;
    return comPortRefused_ ? ComPortState::Refused : ComPortState::Pending;
}

void TelnetClient::onVerb(std::uint8_t verb, std::uint8_t option, QByteArray& reply)
{
    // Answer only changes of state (RFC 1143), so that two sides never echo each other forever.
    switch (verb) {
    case kWill:
        // In WantYes this is the answer to our own DO, so nothing is sent back. In Yes it changes
        // nothing and is ignored.
        if (him_[option] == Side::WantYes) {
            him_[option] = Side::Yes;
        } else if (him_[option] == Side::No) {
            if (acceptTheirs(option)) {
                him_[option] = Side::Yes;
                put(reply, kDo, option);
            } else {
                put(reply, kDont, option);
            }
        }
        break;
    case kWont:
        // Only the withdrawal of an agreed option is confirmed; a refusal of our DO needs no
        // answer.
        if (him_[option] == Side::Yes)
            put(reply, kDont, option);
        him_[option] = Side::No;
        break;
    case kDo:
        // The mirror of the WILL case for our own side: a DO that answers our WILL is only
        // recorded, and an unprompted one is accepted or refused.
        if (us_[option] == Side::WantYes) {
            us_[option] = Side::Yes;
        } else if (us_[option] == Side::No) {
            if (wantOurs(option)) {
                us_[option] = Side::Yes;
                put(reply, kWill, option);
            } else {
                put(reply, kWont, option);
            }
        }
        break;
    case kDont:
        if (us_[option] == Side::Yes)
            put(reply, kWont, option);
        // This must read the state before it is set to No below. Both a refused offer and a later
        // withdrawal count as a refusal, but a DONT for an option that was never offered does not.
        if (option == kComPort && us_[option] != Side::No)
            comPortRefused_ = true;
        us_[option] = Side::No;
        break;
    default:
        break;
    }
}

void TelnetClient::onSubnegotiation()
{
    // The six bytes are the option, the command plus 100 and a four-byte rate. 2C 65 00 00 E1 00
    // reports 57600; a notification of another kind or size is dropped.
    if (sub_.size() == 6 && std::uint8_t(sub_[0]) == kComPort
        && std::uint8_t(sub_[1]) == kServerOffset + kSetBaudRate) {
        quint32 rate = 0;
        for (int i = 2; i < 6; ++i)
            rate = (rate << 8) | std::uint8_t(sub_[i]);
        reportedBaudRate_ = rate;
    }
    sub_.clear();
}

TelnetClient::Fed TelnetClient::feed(const QByteArray& bytes)
{
    Fed out;
    for (const char c : bytes) {
        const auto b = std::uint8_t(c);
        switch (parse_) {
        case Parse::Data:
            if (b == kIac) {
                parse_ = Parse::Iac;
            } else if (afterCr_ && b == 0 && !serverBinary()) {
                afterCr_ = false;  // NVT: CR NUL is a bare CR
            } else {
                // Remembered across calls, so a NUL that opens the next read is still dropped
                // after a CR that ended this one.
                afterCr_ = c == '\r';
                out.data.append(c);
            }
            break;
        case Parse::Iac:
            // A command between CR and NUL breaks the pair, and the NUL is then kept as data.
            afterCr_ = false;
            if (b == kIac) {
                out.data.append(c);
                parse_ = Parse::Data;
            } else if (b >= kWill) {
                // IAC itself was handled above, so the verb is one of 251 to 254. It is stored
                // because the option byte may arrive in a later read.
                verb_ = b;
                parse_ = Parse::Verb;
            } else if (b == kSb) {
                sub_.clear();
                parse_ = Parse::Sub;
            } else {
                parse_ = Parse::Data;  // NOP, GA and the like carry nothing for us
            }
            break;
        case Parse::Verb:
            onVerb(verb_, b, out.reply);
            parse_ = Parse::Data;
            break;
        // Bytes beyond 64 are discarded, which bounds the memory an unterminated subnegotiation
        // can take. Nothing useful is lost, as onSubnegotiation() reads only those of six bytes.
        case Parse::Sub:
            if (b == kIac)
                parse_ = Parse::SubIac;
            else if (sub_.size() < 64)
                sub_.append(c);
            break;
        case Parse::SubIac:
            if (b == kIac) {
                if (sub_.size() < 64)
                    sub_.append(c);
                parse_ = Parse::Sub;
            } else {
                // IAC SE ends it; anything else after IAC also ends a malformed one.
                onSubnegotiation();
                parse_ = Parse::Data;
            }
            break;
        }
    }
    return out;
}

}  // namespace rfc2217
