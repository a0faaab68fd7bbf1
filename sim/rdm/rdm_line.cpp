/*
 * Finds fixtures by UID, builds a numbered demo line and reads the text form of a line into an
 * RdmLine. parseRdmLine strips comments, splits each line into words and hands fixture lines to
 * parseFixture, which fills an RdmFixture key by key with the help of number and parseUid. The
 * first line that can't be read ends the whole parse with nullopt, so a caller gets either the
 * complete line or nothing.
 */
#include "sim/rdm/rdm_line.h"

#include <QProcess>
#include <QStringList>

namespace roomsim {

const RdmFixture* RdmLine::find(const std::array<std::uint8_t, 6>& uid) const
{
    // With duplicate UIDs the first fixture wins. The result points into the vector, so adding or
    // removing fixtures can leave it dangling.
    for (const RdmFixture& f : fixtures)
        if (f.uid == uid)
            return &f;
    return nullptr;
}

RdmFixture* RdmLine::find(const std::array<std::uint8_t, 6>& uid)
{
    // The cast takes off only the const added on this line; the object was reached through a
    // non-const this, so writing through the result is allowed.
    return const_cast<RdmFixture*>(static_cast<const RdmLine&>(*this).find(uid));
}

RdmLine RdmLine::demo(int n)
{
    RdmLine line;
    for (int i = 1; i <= n; ++i) {
        RdmFixture f;
        // The number fills the last two bytes, high byte first: fixture 300 ends in 01 2C.
        f.uid = {0x7A, 0x70, 0x00, 0x00, std::uint8_t(i >> 8), std::uint8_t(i & 0xFF)};
        // Two zero-padded digits keep the prefix at six characters: fixture 250 becomes
        // "RSIM50Spot 250".
        f.modelText = QStringLiteral("RSIM%1Spot %2").arg(i % 100, 2, 10, QLatin1Char('0')).arg(i).toLatin1();
        // Steps of 16 match the default footprint: fixture 2 starts at 17, fixture 32 at 497 and
        // ends on channel 512.
        f.startAddress = 1 + 16 * (i - 1);
        line.fixtures.push_back(f);
    }
    return line;
}

namespace {

bool number(const QString& text, int& out)
{
    bool ok = false;
    // Base 10 is explicit, so "010" is ten and not octal, while "0x21" is 33.
    out = text.startsWith(QLatin1String("0x")) ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok, 10);
    return ok;
}

bool parseUid(const QString& text, std::array<std::uint8_t, 6>& uid)
{
    const QStringList pairs = text.split(QLatin1Char('-'));
    if (pairs.size() != 6)
        return false;
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        const int v = pairs[i].toInt(&ok, 16);
        if (!ok || v < 0 || v > 255)
            return false;
        uid[std::size_t(i)] = std::uint8_t(v);
    }
    return true;
}

bool parseFixture(const QStringList& words, RdmFixture& f, QString& why)
{
    for (const QString& word : words.mid(1)) {
        if (word == QLatin1String("silent")) {
            f.silent = true;
            continue;
        }
        // The first '=' splits the word, so a value may hold more of them.
        const int eq = int(word.indexOf(QLatin1Char('=')));
        if (eq < 0) {
            why = QStringLiteral("unknown word ") + word;
            return false;
        }
        const QString key = word.left(eq);
        const QString value = word.mid(eq + 1);
        int v = 0;
        if (key == QLatin1String("uid")) {
            if (!parseUid(value, f.uid)) {
                why = QStringLiteral("bad uid ") + value;
                return false;
            }
        } else if (key == QLatin1String("model")) {
            f.modelText = value.toLatin1();
        } else if (!number(value, v)) {
            // Tested ahead of the numeric keys, which then find v ready. An unknown key with a
            // text value is therefore reported as a bad number, and as an unknown key only when
            // its value is numeric.
            why = QStringLiteral("bad number in ") + word;
            return false;
        } else if (key == QLatin1String("footprint")) {
            f.footprint = v;
        } else if (key == QLatin1String("address")) {
            f.startAddress = v;
        } else if (key == QLatin1String("personality")) {
            f.personality = v;
        } else if (key == QLatin1String("personalities")) {
            f.personalityCount = v;
        } else if (key == QLatin1String("orientation")) {
            f.orientation = v;
        } else if (key == QLatin1String("motor")) {
            f.motor = std::uint8_t(v);
        } else {
            why = QStringLiteral("unknown key ") + key;
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<RdmLine> parseRdmLine(const QString& text, QString* error)
{
    RdmLine line;
    int lineNo = 0;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        // Blank and comment lines count too, so the number in an error matches the text.
        ++lineNo;
        const QString trimmed = raw.left(raw.indexOf(QLatin1Char('#')) < 0 ? raw.size() : raw.indexOf(QLatin1Char('#'))).trimmed();
        if (trimmed.isEmpty())
            continue;
        // Quoted spaces stay inside one word and the quotes are dropped, which lets a model name
        // contain spaces.
        const QStringList words = QProcess::splitCommand(trimmed);
        QString why;
        int v = 0;
        if (words.first() == QLatin1String("fixture")) {
            RdmFixture f;
            if (parseFixture(words, f, why)) {
                line.fixtures.push_back(f);
                continue;
            }
        } else if (words.first() == QLatin1String("count") && words.size() == 2 && number(words[1], v)) {
            line.reportedCount = v;
            continue;
        } else if (words.first() == QLatin1String("count-kind") && words.size() == 2 && number(words[1], v)) {
            line.countAnswerKind = std::uint8_t(v);
            continue;
        } else {
            // A count or count-kind line whose number is absent or unreadable ends up here as
            // well.
            why = QStringLiteral("unknown line");
        }
        if (error)
            *error = QStringLiteral("line %1: %2").arg(lineNo).arg(why);
        return std::nullopt;
    }
    return line;
}

}  // namespace roomsim
